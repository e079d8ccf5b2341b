/*
 * Holds the fixed content of the window's bars as constant rows: captions, hints, shortcuts, sizes
 * and the handler each command runs. The builders in MainWindowBars walk these rows from first to
 * last, so their order here is the order on screen. The texts are read back as UTF-8, so the
 * compiler has to store them in that encoding.
 */
#include "viewer/window/MainWindowTables.h"

#include "viewer/window/LXVMain.h"
#include "viewer/window/ProgramInfo.h"

namespace vivure::viewer {

namespace {

// The position is the number that the entries below use: 0 is "&Datei", 3 is "&Hilfe". A title put
// in between shifts the later numbers, and those entries must follow. The ampersand marks the
// letter that opens the menu with Alt.
constexpr MenuTitle kMenuRows[] = {
    {"&Datei", "Dateibefehle"},
    {"&Bearbeiten", "Befehle zum Bearbeiten"},
    {"&Ansicht", "Befehle zur Ansicht der Tabelle"},
    {"&Hilfe", "Hilfe zum Programm"},
};

// The first number picks the menu; within one menu the rows appear in this order. Rows that leave
// out the last field get false, so FileFollowItem alone becomes a switch, and it starts switched
// on. The row with a null name draws the line above "&Beenden".
const MenuEntry kMenuEntryRows[] = {
    {0, "FileOpenItem", "Ö&ffnen...", "F3", "Existierende Wettkampfdatei öffnen", true, &TMainForm::FileOpenItemClick},
    {0, "FileSaveAsItem", "&Speichern unter...", "", "Wettkampf in einer anderen Datei speichern", true,
     &TMainForm::FileSaveAsItemClick},
    {0, "FileOptionsItem", "&Wettkampfdaten....", "", "Informationen über die Wettkampfdatei", true,
     &TMainForm::FileOptionsItemClick},
    {0, "FileReloadItem", "&Neu laden", "F5", "Wettkampfdatei neu laden", true, &TMainForm::FileReloadItemClick},
    {0, "FileFollowItem", "&Automatisch aktualisieren", "", "Wettkampfdatei neu laden, sobald sie sich ändert", true,
     &TMainForm::FileFollowItemClick, true},
    {0, "FilePrintItem", "&Drucken...", "F4", "Drucken", true, &TMainForm::FilePrintItemClick},
    {0, "FileCertificatesItem", "&Urkunden drucken...", "", "Urkunden drucken oder als PDF speichern", true,
     &TMainForm::FileCertificatesItemClick},
    {0, "FileSiteAddressItem", "Adresse der &Ergebnis-Webseite...", "",
     "Öffentliche Adresse der Ergebnis-Webseite für die QR-Codes", true, &TMainForm::FileSiteAddressItemClick},
    {0, nullptr, "", "", "", true, nullptr},
    {0, "FileExitItem", "&Beenden", "Alt+X", "Programm beenden", true, &TMainForm::FileExitItemClick},
    {1, "EditCopyItem", "&Kopieren", "Ctrl+Ins", "In die Zwischenablage kopieren", true, &TMainForm::EditCopyItemClick},
    {1, "EditSearchItem", "&Suchen...", "Ctrl+F", "Teilnehmer nach Name, Vorname oder Gliederung suchen", true,
     &TMainForm::EditSearchItemClick},
    {2, "ViewZoomInItem", "Ver&größern", "Ctrl++", "Tabelle größer zeigen", true, &TMainForm::ViewZoomInItemClick},
    {2, "ViewZoomOutItem", "Ver&kleinern", "Ctrl+-", "Tabelle kleiner zeigen", true, &TMainForm::ViewZoomOutItemClick},
    {2, "ViewZoomResetItem", "&Originalgröße", "Ctrl+0", "Tabelle in der Originalgröße zeigen", true,
     &TMainForm::ViewZoomResetItemClick},
    {3, "HelpAboutItem", "Inf&o...", "", "Info über das Programm", true, &TMainForm::HelpAboutItemClick},
};

}  // namespace

// The spans only point at the arrays above, which live as long as the program. They carry the row
// count, so a new menu or entry needs no change in the header.
const std::span<const MenuTitle> kMenus = kMenuRows;
const std::span<const MenuEntry> kMenuEntries = kMenuEntryRows;

// The size is fixed in the header and has to grow with the rows; a row too few would still compile
// and leave a button with null texts and a null handler. The gaps divide the bar into Über, then
// Öffnen and Speichern, then Einstellungen and Kopieren, then Beenden.
const std::array<ToolButtonEntry, 6> kToolButtons = {{
    {"AboutButton", "Über", "Über|", false, &TMainForm::HelpAboutItemClick},
    {"OpenButton", "Öffnen", "Datei öffnen|", true, &TMainForm::FileOpenItemClick},
    {"SaveButton", "Speichern", "Datei speichern|", false, &TMainForm::FileSaveAsItemClick},
    {"OptionsButton", "Einstellungen", "Einstellungen|", true, &TMainForm::FileOptionsItemClick},
    {"CopyButton", "Kopieren", "Kopieren|", false, &TMainForm::EditCopyItemClick},
    {"ExitButton", "Beenden", "Beenden|", true, &TMainForm::FileExitItemClick},
}};

// BuildStatusPanels hands the labels out by position, so a row moved here would put texts in the
// wrong panel. The first row has width 0 and takes what the 85, 77 and 49 pixels of the others
// leave.
const std::array<Panel, 4> kPanels = {{
    {"StatusLine", kProgramHint, 0, "Anzeige für Programmhinweise"},
    {"InfoIndicator", "1/15/100", 85, "Anzeige von Infos z.B. Teilnehmeranzahl in Altersklasse und Wettkampf"},
    {"ModifiedIndicator", "Unverändert", 77, "Anzeige, ob die Datei geändert wurde"},
    {"ActivityIndicator", "Bereit", 49, "Anzeige über den Programmstatus"},
}};

// Five age groups, each as a pair with w before m.
const std::array<const char*, 10> kDesignTabs = {
    "AK 12w",
    "AK 12m",
    "AK 13/14w",
    "AK 13/14m",
    "AK 15/16w",
    "AK 15/16m",
    "AK 17/18w",
    "AK 17/18m",
    "Offene Altersklasse (w)",
    "Offene Altersklasse (m)",
};

}  // namespace vivure::viewer
