// The dialogs: captions, sizes, controls, defaults, fills and focus.
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <stdexcept>

#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/dialogs/About.h"
#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/LXVProp.h"
#include "viewer/dialogs/OptHTML.h"
#include "viewer/dialogs/Raender.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/window/LXVMain.h"

using vivure::test::DialogScript;
using vivure::test::MakeCompetition;
using namespace vivure::viewer;

namespace {

// The text comes back with its "&" access key mark, so expected values must contain it too. An
// empty string means that no button is checked, which the rows with negative values rely on.
QString CheckedText(const QButtonGroup& group) {
    const QAbstractButton* checked = group.checkedButton();
    return checked ? checked->text() : QString();
}

// Looks for the link from the label's side, since a QLabel knows its buddy but the field does not
// know its label. The first match wins; a field without a label gives an empty string, so a lost
// buddy shows up as a text mismatch.
QString BuddyText(const QWidget& dialog, const QWidget* field) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == field) return label->text();
    return {};
}

// The options of a group a screen reader reads as ticked.
QStringList TickedOptions(const QButtonGroup& group) {
    // A list rather than a single name, so that two options ticked at once show up as two entries.
    // QButtonGroup::checkedButton() could report only one of them.
    QStringList ticked;
    for (QAbstractButton* button : group.buttons()) {
        QAccessibleInterface* option = QAccessible::queryAccessibleInterface(button);
        // The state and the name both come from the accessibility interface, not from isChecked()
        // and text(). The accessible name has no "&", so "&Mannschaftswettbewerbe" is compared as
        // "Mannschaftswettbewerbe".
        if (option->state().checked) ticked.append(option->text(QAccessible::Name));
    }
    return ticked;
}

// The option a stored choice ticks: below the options none, above them the last.
QStringList OptionFor(const QButtonGroup& group, int index) {
    if (index < 0) return {};
    // Relies on the button ids running from 0 without gaps: button() returns null for an unknown
    // id. With the eight lane options last is 7, so a stored 9 becomes min(9, 7) = 7, the option
    // "10".
    const int last = static_cast<int>(group.buttons().size()) - 1;
    return {QAccessible::queryAccessibleInterface(group.button(std::min(index, last)))->text(QAccessible::Name)};
}

}  // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data fills the table for the
// one of the same name, which then runs once per row. Dialogs that the code under test opens
// itself are handled through a DialogScript: answers are queued with Then() before the action that
// opens the dialog, and Shown() is read afterwards. Other tests build a dialog directly and read
// its widgets.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void competitionDataDialogIsFilledFromTheCompetition_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lanes");
        QTest::addColumn<int>("poolLength");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("lanesText");
        QTest::addColumn<QString>("poolText");
        // The lane options start at 3, so index 5 stands for 5 + 3 = 8 lanes. Kind 1 and pool
        // length 1 are the second option of their groups.
        QTest::newRow("team, lanes 5, 50 m") << 1 << 5 << 1 << QStringLiteral("&Mannschaftswettbewerbe")
                                             << QStringLiteral("&8") << QStringLiteral("5&0 Meter Bahnen");
        // Index 9 lies beyond the last lane option, id 7, and is expected to fall back to it:
        // "10".
        QTest::newRow("lanes 9 from a damaged file") << 0 << 9 << 0 << QStringLiteral("&Einzelwettbewerbe")
                                                     << QStringLiteral("&10") << QStringLiteral("&25 Meter Bahnen");
        // Below zero nothing is ticked, however far below. The pool length 7 in the same row
        // checks the other end: it is cut to the last option, id 1.
        QTest::newRow("negative selects none")
            << -1 << -2 << 7 << QString() << QString() << QStringLiteral("5&0 Meter Bahnen");
        QTest::newRow("kind 2 is the last option")
            << 2 << 0 << -1 << QStringLiteral("&Mannschaftswettbewerbe") << QStringLiteral("&3") << QString();
    }
    void competitionDataDialogIsFilledFromTheCompetition() {
        QFETCH(int, kind);
        QFETCH(int, lanes);
        QFETCH(int, poolLength);
        QFETCH(QString, kindText);
        QFETCH(QString, lanesText);
        QFETCH(QString, poolText);
        auto competition = MakeCompetition(0, {});
        competition->SetKind(static_cast<int16_t>(kind));
        competition->SetLanesIndex(static_cast<int16_t>(lanes));
        competition->SetPoolLengthIndex(static_cast<int16_t>(poolLength));
        // The competition holds its texts as single bytes in the DOS code page, where \x81 is "ü",
        // \x8E is "Ä" and \x94 is "ö". The comparisons below expect real Unicode letters, so a
        // fill that took the bytes as Latin-1 or UTF-8 would fail here.
        competition->SetTitle("Kreismeisterschaft M\x81nchen");
        competition->SetOrganiser(
            "DLRG \x8E"
            "hnlich");
        competition->SetHost("Ausrichter");
        competition->SetDateText("1. April 1997");
        competition->SetVenue("Hallenbad K\x94ln");
        TWettkampfDatenDlg dialog;
        dialog.Fill(*competition);
        // An empty kindText means no option may be checked, because CheckedText gives an empty
        // string in that case.
        QCOMPARE(CheckedText(*dialog.KindGroup()), kindText);
        QCOMPARE(CheckedText(*dialog.LanesGroup()), lanesText);
        QCOMPARE(CheckedText(*dialog.PoolLengthGroup()), poolText);
        QCOMPARE(dialog.Edit(1)->text(), QStringLiteral("Kreismeisterschaft München"));
        QCOMPARE(dialog.Edit(2)->text(), QStringLiteral("DLRG Ähnlich"));
        QCOMPARE(dialog.Edit(3)->text(), QStringLiteral("Ausrichter"));
        QCOMPARE(dialog.Edit(4)->text(), QStringLiteral("1. April 1997"));
        QCOMPARE(dialog.Edit(5)->text(), QStringLiteral("Hallenbad Köln"));
    }

    // Each group ticks the file's choice alone, also after the design
    // values and after an earlier fill of the same dialog.
    void everySampleTicksExactlyItsChoiceInEachGroup_data() {
        QTest::addColumn<QString>("sample");
        for (const char* name :
             {"Bezirksmeisterschaft-1996.erg", "Bezirksmeisterschaft-1997.erg", "Kreismeisterschaft-1995.erg",
              "Mannschaftswettbewerb-1997.erg", "Stadtwettkampf-PQN.erg"})
            QTest::newRow(name) << QString::fromStdString(vivure::test::ExampleFile(name));
    }
    void everySampleTicksExactlyItsChoiceInEachGroup() {
        // The script is set up before the window, so that it is in place while the window opens
        // the sample. A message box raised by loading would be counted in Shown(), and the check
        // for zero would fail.
        QFETCH(QString, sample);
        DialogScript script;
        TMainForm window({sample});
        QCOMPARE(script.Shown().size(), std::size_t{0});
        const vivure::Competition& competition = *window.Document().GetCompetition();
        // Both lists are only collected inside the answer and compared after it: QCOMPARE returns
        // without a value on failure, which a lambda returning int does not allow.
        QStringList ticked;
        QStringList expected;
        script.Then([&](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast if some other dialog turns up, so the
            // answer cannot go on with the wrong one.
            auto& data = dynamic_cast<TWettkampfDatenDlg&>(dialog);
            const std::pair<QButtonGroup*, int> groups[] = {{data.KindGroup(), competition.Kind()},
                                                            {data.LanesGroup(), competition.LanesIndex()},
                                                            {data.PoolLengthGroup(), competition.PoolLengthIndex()}};
            for (const auto& [group, index] : groups) {
                // Joining keeps one entry per group, whatever is ticked: none gives an empty
                // string, two give "A+B". The positions in ticked and expected therefore stay in
                // step.
                ticked.append(TickedOptions(*group).join(QLatin1Char('+')));
                expected.append(OptionFor(*group, index).join(QLatin1Char('+')));
            }
            return int(QDialog::Accepted);
        });
        // The queued answer runs inside this call, so both lists are filled when it returns.
        window.FileOptionsItemClick();
        QCOMPARE(ticked, expected);

        // Filled again with other values: the former ticks are gone.
        auto other = MakeCompetition(1, {});
        // Index 0 is the option "3" and pool length 1 is "50 Meter Bahnen"; together with kind 1
        // these are the values expected after the second fill.
        other->SetLanesIndex(0);
        other->SetPoolLengthIndex(1);
        TWettkampfDatenDlg dialog;
        dialog.Fill(competition);
        dialog.Fill(*other);
        QCOMPARE(TickedOptions(*dialog.KindGroup()), QStringList{QStringLiteral("Mannschaftswettbewerbe")});
        QCOMPARE(TickedOptions(*dialog.LanesGroup()), QStringList{QStringLiteral("3")});
        QCOMPARE(TickedOptions(*dialog.PoolLengthGroup()), QStringList{QStringLiteral("50 Meter Bahnen")});
        // Going from a ticked option back to none is a case of its own: an exclusive QButtonGroup
        // does not let its checked button be unchecked by a plain setChecked(false).
        other->SetLanesIndex(-1);
        dialog.Fill(*other);
        QCOMPARE(TickedOptions(*dialog.LanesGroup()), QStringList{});
    }

    // Drawn on the window's colour, not the white of a field that takes
    // typing; the focus comes by Tab or access key without selecting the
    // text; a screen reader reads it, as read-only.
    void theFieldsLookReadOnlyAndStayFocusable() {
        auto competition = MakeCompetition(0, {});
        competition->SetOrganiser("Uferwacht Landesverband Nordk\x81ste mit einem langen Namen");
        TWettkampfDatenDlg dialog;
        dialog.Fill(*competition);
        dialog.show();
        // Waits for an active window, not just a visible one, because the access key and the focus
        // checks below depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // An ordinary line edit in the same dialog serves as the counterpart, so both fields are
        // drawn with the same style and palette. It needs its own show(), since children added to
        // a visible parent stay hidden.
        QLineEdit editable(&dialog);
        editable.setGeometry(dialog.Edit(1)->geometry().translated(0, 200));
        editable.show();
        const auto background = [](QWidget* field) {
            // Takes a pixel near the right edge at half height, inside the frame and clear of the
            // short text at the left. For Edit(1), 401 by 21 pixels, that is x = 395, y = 10.
            return field->grab().toImage().pixelColor(field->width() - 6, field->height() / 2);
        };
        QCOMPARE(background(dialog.Edit(1)), dialog.palette().color(QPalette::Window));
        QCOMPARE(background(&editable), dialog.palette().color(QPalette::Base));
        // If the two palette colours were equal, the two comparisons above could not tell a
        // read-only look from an editable one.
        QVERIFY(dialog.palette().color(QPalette::Window) != dialog.palette().color(QPalette::Base));

        // Alt+S belongs to the label "Veran&stalter:", whose buddy is Edit(2); the shortcut hands
        // the focus on to the field.
        QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(dialog.focusWidget(), dialog.Edit(2));
        QVERIFY(!dialog.Edit(2)->hasSelectedText());
        // With the cursor at 0 the long name is shown from its beginning instead of being scrolled
        // to its end.
        QCOMPARE(dialog.Edit(2)->cursorPosition(), 0);
        // The Tab reason matters: a plain QLineEdit selects its whole text when the focus arrives
        // by Tab, so this is the path on which a selection would appear.
        dialog.Edit(5)->setFocus(Qt::TabFocusReason);
        QVERIFY(!dialog.Edit(5)->hasSelectedText());
        QCOMPARE(dialog.Edit(2)->focusPolicy(), Qt::StrongFocus);

        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(dialog.Edit(2));
        QCOMPARE(field->role(), QAccessible::EditableText);
        QVERIFY(field->state().readOnly);
        QVERIFY(field->state().focusable);
        // The accessible name is the text of the buddy label without its "&", so this also depends
        // on the label being tied to the field.
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Veranstalter:"));
        QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()),
                 QStringLiteral("Uferwacht Landesverband Nordküste mit einem langen Namen"));
    }

    void competitionDataDialogLayout() {
        TWettkampfDatenDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wettkampfdaten"));
        QCOMPARE(dialog.size(), QSize(419, 329));
        QCOMPARE(dialog.focusWidget(), dialog.Edit(1));
        // In the order of Edit(1) to Edit(5), hence the i - 1 below. The last label has no "&" and
        // so no access key, but it must still be the buddy of its field.
        const char* labels[] = {
            "&Veranstaltung:", "Veran&stalter:", "Aus&richter:", "&Datum:", "Veranstaltungsstätte:"};
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(dialog.Edit(i)->objectName(), QStringLiteral("Edit%1").arg(i));
            QCOMPARE(dialog.Edit(i)->accessibleDescription(), QStringLiteral("Edit%1").arg(i));
            QCOMPARE(dialog.Edit(i)->maxLength(), 80);
            QCOMPARE(BuddyText(dialog, dialog.Edit(i)), QString::fromUtf8(labels[i - 1]));
        }
        QCOMPARE(dialog.Edit(1)->geometry(), QRect(8, 24, 401, 21));
        QCOMPARE(dialog.Edit(3)->geometry(), QRect(232, 104, 177, 21));
        QCOMPARE(dialog.LanesGroup()->buttons().size(), 8);
        // Eight options with ids 0 to 7 cover 3 to 10 lanes, so the last id carries "10". The fill
        // tests depend on this numbering.
        QCOMPARE(dialog.LanesGroup()->button(7)->text(), QStringLiteral("&10"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QCOMPARE(ok->text(), QStringLiteral("Ok"));
        QCOMPARE(ok->geometry(), QRect(172, 296, 75, 25));
        // The access key of a label moves the focus to its field.
        QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(dialog.focusWidget(), dialog.Edit(3));
    }

    void theCompetitionDataAreShownReadOnly() {
        auto competition = MakeCompetition(0, {{"AK 12w"}});
        // Index 5 is the option for eight lanes; the arrow key test below starts from it.
        competition->SetLanesIndex(5);
        TWettkampfDatenDlg dialog;
        dialog.Fill(*competition);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Typing, a click, the space bar, an access key, the arrow keys:
        // nothing changes what the dialog shows.
        for (int i = 1; i <= 5; ++i) QVERIFY(dialog.Edit(i)->isReadOnly());
        dialog.Edit(1)->setFocus();
        QTest::keyClicks(dialog.Edit(1), QStringLiteral("xyz"));
        QCOMPARE(dialog.Edit(1)->text(), QStringLiteral("Testwettkampf"));
        // Tries to tick the team option by mouse, by click() and by its access key Alt+M. Kind 0
        // from the competition must survive all three.
        QAbstractButton* team = dialog.KindGroup()->button(1);
        QTest::mouseClick(team, Qt::LeftButton);
        team->click();
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(dialog.KindGroup()->checkedId(), 0);
        QAbstractButton* eight = dialog.LanesGroup()->button(5);
        eight->setFocus();
        // In a group of radio buttons an arrow key normally moves the focus to the neighbour and
        // ticks it in one go, so it has to be blocked separately from clicks.
        QTest::keyClick(eight, Qt::Key_Right);
        // Sent to whichever widget has the focus now, since the arrow key may have moved it on
        // from the button for eight lanes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dialog.LanesGroup()->checkedId(), 5);
        // The program's own fill still sets them.
        competition->SetKind(1);
        dialog.Fill(*competition);
        QCOMPARE(dialog.KindGroup()->checkedId(), 1);
        // Read-only fields still give their text to a screen reader and the clipboard.
        QVERIFY(dialog.Edit(1)->isEnabled());
        QVERIFY(dialog.LanesGroup()->button(0)->isEnabled());
    }

    void typingIntoTheCompetitionDataChangesNothing() {
        vivure::test::TempDir folder;
        const std::string path = folder.File("wk.erg");
        // The window loads from a path, so the competition is first written to a result file in a
        // temporary folder.
        vivure::test::WriteResultFile(path, *MakeCompetition(0, {{"AK 12w"}}));
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        script.Then([](QDialog& dialog) {
            auto& data = dynamic_cast<TWettkampfDatenDlg&>(dialog);
            // setText() and setChecked() work from code even where typing and clicking are
            // blocked. The dialog thus really holds other values when it is accepted, and the
            // checks below show that none of them reach the document.
            data.Edit(1)->setText(QStringLiteral("Geändert"));
            data.KindGroup()->button(1)->setChecked(true);
            return int(QDialog::Accepted);
        });
        window.FileOptionsItemClick();
        QCOMPARE(script.Shown().back().title, QStringLiteral("Wettkampfdaten"));
        QCOMPARE(window.Document().GetCompetition()->Title(), std::string("Testwettkampf"));
        QCOMPARE(window.Document().GetCompetition()->Kind(), 0);
        // The title line is put together from the title and the kind, so it would reveal a change
        // to either.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Testwettkampf - Einzelwettbewerbe"));
        // A double-click on a title line opens it too.
        QTest::mouseDClick(window.findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
        // One showing from the menu item and one from the double-click. No answer was queued for
        // the second, so the script has to cope with a dialog that has none.
        QCOMPARE(script.Shown().size(), std::size_t{2});
        QCOMPARE(script.Shown().back().title, QStringLiteral("Wettkampfdaten"));
    }

    void htmlOptionsDefaults() {
        TOptHTMLDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("HTML Optionen"));
        QCOMPARE(dialog.size(), QSize(361, 192));
        QCOMPARE(dialog.focusWidget(), dialog.OkButton());
        QVERIFY(dialog.OkButton()->isDefault());
        // The list has nine entries, but none is current at first. That is why the settings below
        // carry an empty colour and not the first entry.
        QCOMPARE(dialog.Colour()->currentText(), QString());
        QCOMPARE(dialog.Colour()->isEditable(), false);
        QCOMPARE(dialog.Colour()->count(), 9);
        QCOMPARE(dialog.Colour()->itemText(2), QStringLiteral("weiß"));
        const vivure::HtmlExportSettings settings = dialog.Settings();
        QVERIFY(settings.HtmlTableForm);
        QVERIFY(settings.HtmlJumpTargets);
        QVERIFY(settings.HtmlWithDisciplines);
        QCOMPARE(settings.HtmlBackgroundColour, std::string());
        QCOMPARE(settings.HtmlBackgroundImage, std::string());
        // Escape cancels.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void htmlOptionsBecomeExportSettings() {
        TOptHTMLDlg dialog;
        // Ticking the text form is expected to release the table form, which Settings() reports as
        // HtmlTableForm being false.
        dialog.TextForm()->setChecked(true);
        dialog.JumpTargets()->setChecked(false);
        // Choosing the first entry is not the same as choosing nothing: its caption
        // "Voreinstellung" goes into the settings as it stands, while an untouched list gives an
        // empty string.
        dialog.Colour()->setCurrentIndex(0);
        // 300 letters "ü" go in and 255 bytes \x81 come out. This checks the length limit and the
        // conversion to the DOS code page together: with a two-byte encoding the result would
        // differ.
        dialog.Picture()->setText(QString(300, QChar(0x00FC)));
        const vivure::HtmlExportSettings settings = dialog.Settings();
        QVERIFY(!settings.HtmlTableForm);
        QVERIFY(!settings.HtmlJumpTargets);
        QVERIFY(settings.HtmlWithDisciplines);
        QCOMPARE(settings.HtmlBackgroundColour, std::string("Voreinstellung"));
        QCOMPARE(settings.HtmlBackgroundImage, std::string(255, '\x81'));
    }

    void browsingPutsThePictureNameWithoutFolder() {
        DialogScript script;
        TOptHTMLDlg dialog;
        QStringList filters;
        // Runs while the file dialog is open. The filters are copied out here because the dialog
        // object belongs to the call that opened it.
        script.Then([&](QDialog& shown) {
            auto& files = dynamic_cast<QFileDialog&>(shown);
            filters = files.nameFilters();
            // A full path is selected on purpose; only "wasser.gif" may arrive in the field.
            files.selectFile(QStringLiteral("/home/bilder/wasser.gif"));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        QCOMPARE(dialog.Picture()->text(), QStringLiteral("wasser.gif"));
        // Compared as a whole list, so the order of the filters counts as well. The picture
        // patterns are given in upper and lower case, and the first entry joins the three formats.
        QCOMPARE(
            filters,
            (QStringList{QStringLiteral("Bilder (*.BMP *.bmp *.PCX *.pcx *.GIF *.gif)"),
                         QStringLiteral("Bitmap (*.BMP *.bmp)"), QStringLiteral("Paintbrush (*.PCX *.pcx)"),
                         QStringLiteral("Compuserve Graphics (*.GIF *.gif)"), QStringLiteral("Alle Dateien (*)")}));
        // Cancelling the file dialog leaves the field as it was.
        dialog.BrowseButtonClick();
        QCOMPARE(dialog.Picture()->text(), QStringLiteral("wasser.gif"));
    }

    void printDialogDefaultsAndButtons() {
        auto competition = MakeCompetition(0, {{"AK 12w"}});
        TErgebnisDruckDlg dialog(nullptr, *competition, 0, PrintChoices());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"));
        QCOMPARE(dialog.size(), QSize(390, 239));
        QCOMPARE(dialog.focusWidget(), dialog.OkButton());
        // State and caption are joined into one line per box, "x " for ticked and "- " for not, so
        // a single comparison covers order, wording and defaults.
        QStringList options;
        for (const QCheckBox* box : dialog.Options())
            options.append((box->isChecked() ? QStringLiteral("x ") : QStringLiteral("- ")) + box->text());
        QCOMPARE(options, (QStringList{
                              QStringLiteral("x alle Altersklassen einbeziehen"),
                              QStringLiteral("- incl. Altersklassendaten (Disziplinen)"),
                              QStringLiteral("- incl. Wettkampfdaten"),
                              QStringLiteral("x incl. Druckkopf"),
                              QStringLiteral("- Altersklasse auf einer neuen Seite beginnen"),
                              QStringLiteral("x incl. Fußzeile (Datum, Uhrzeit, Seite)"),
                              QStringLiteral("- incl. teilnehmende Gliederungen"),
                              QStringLiteral("- Gliederungen auf einer neuen Seite beginnen"),
                          }));
        QCOMPARE(dialog.PreviewButton()->geometry(), QRect(304, 16, 77, 27));
        QCOMPARE(dialog.CancelButton()->geometry(), QRect(116, 204, 101, 27));

        DialogScript script;
        // The script is already in place when the buttons open their own dialogs; without it these
        // modal dialogs would wait for a user. The print dialog itself was opened with show() and
        // must still be visible afterwards.
        QTest::mouseClick(dialog.PrinterButton(), Qt::LeftButton);
        QCOMPARE(script.Shown().back().className, QStringLiteral("QPrintDialog"));
        QTest::mouseClick(dialog.MarginsButton(), Qt::LeftButton);
        QCOMPARE(script.Shown().back().title, QStringLiteral("Seitenränder einstellen"));
        QVERIFY(dialog.isVisible());
        // Without a printer chosen, "OK" prints to the default one, everything once.
        const PrinterChoice printer = dialog.Choices().printer;
        QCOMPARE(printer.printerName, QString());
        QCOMPARE(printer.outputFile, QString());
        QCOMPARE(printer.copies, 1);
        QCOMPARE(printer.pageRanges, QString());
    }

    // The margins dialog opens empty, then with what its "OK" left; "Abbrechen" leaves nothing.
    void marginsDialogOpensWithTheChoicesKept() {
        DialogScript script;
        auto competition = MakeCompetition(0, {{"AK 12w"}});
        TErgebnisDruckDlg print(nullptr, *competition, 0, PrintChoices());
        QList<int> values;
        QStringList texts;
        bool firstFocusOnOk = false;
        // Builds one answer for the margins dialog: it records what the dialog shows on opening,
        // then enters new values and closes with the given result. The recording must come first,
        // or it would only see its own input.
        auto look = [&](int answer, int value, const QString& header) {
            // The returned lambda runs after look() has ended, so the parameters are captured by
            // copy, while the lists belong to the test function and are captured by reference. It
            // is mutable because value counts up from field to field.
            return [&, answer, value, header](QDialog& shown) mutable {
                auto& margins = dynamic_cast<TRaenderDlg&>(shown);
                margins.show();
                firstFocusOnOk = margins.focusWidget() == margins.OkButton();
                texts << margins.HeaderText()->text() << margins.FooterText()->text();
                for (QSpinBox* number : margins.Margins()) {
                    values << number->value();
                    // Gives the six fields consecutive numbers: a start of 10 enters 10 to 15, so
                    // two swapped fields would be noticed.
                    number->setValue(value++);
                }
                margins.HeaderText()->setText(header);
                return answer;
            };
        };
        // Accepted first, then rejected twice. The second showing must open with the values of the
        // first, and the third must not see the -5 and "verworfen" entered in the second.
        script.Then(look(QDialog::Accepted, 10, QStringLiteral("Aushang")));
        script.Then(look(QDialog::Rejected, -5, QStringLiteral("verworfen")));
        script.Then(look(QDialog::Rejected, 0, QString()));
        print.MarginsButtonClick();
        print.MarginsButtonClick();
        print.MarginsButtonClick();
        // Six values per showing: zeros at first, then 10 to 15 twice, because the rejected
        // entries starting at -5 were dropped.
        QCOMPARE(values, (QList<int>{0, 0, 0, 0, 0, 0, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15}));
        // Header and footer alternate, two texts per showing. Only the header is ever set, so the
        // footer stays empty throughout.
        QCOMPARE(texts, (QStringList{QString(), QString(), QStringLiteral("Aushang"), QString(),
                                     QStringLiteral("Aushang"), QString()}));
        QVERIFY(firstFocusOnOk);
        // Top, header distance, left, right, footer distance, bottom, in the order of the fields.
        const vivure::PrintMargins kept = print.Choices().layout.Margins;
        QCOMPARE((QList<int>{kept.Top, kept.HeaderDistance, kept.Left, kept.Right, kept.FooterDistance, kept.Bottom}),
                 (QList<int>{10, 11, 12, 13, 14, 15}));
        QCOMPARE(print.Choices().headerText, QStringLiteral("Aushang"));
        // The fields have no bounds.
        TRaenderDlg margins;
        QCOMPARE(margins.size(), QSize(266, 290));
        // A QSpinBox has the range 0 to 99 unless told otherwise and silently cuts setValue() to
        // it; these two would then read back as 0 and 99. Both numbers still fit into a 32-bit
        // int.
        margins.Margins()[0]->setValue(-2000000000);
        margins.Margins()[5]->setValue(2000000000);
        QCOMPARE(margins.Margins()[0]->value(), -2000000000);
        QCOMPARE(margins.Margins()[5]->value(), 2000000000);
        QCOMPARE(margins.findChild<QGroupBox*>(QStringLiteral("HeaderFooterGroup"))->title(),
                 QStringLiteral("Kopf- und Fußzeile "));
    }

    void aboutBox() {
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("Über LX Dateibetrachter"));
        QCOMPARE(box.size(), QSize(302, 153));
        QCOMPARE(box.focusWidget(), box.OkButton());
        QStringList texts;
        // Includes the label of the icon, which has no text. It is skipped for the texts but takes
        // part in the geometry checks below.
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        for (const QLabel* label : labels)
            if (!label->text().isEmpty()) texts.append(label->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("LX Dateibetrachter"), QStringLiteral("Version " VIVURE_VERSION),
                                     QStringLiteral("Copyright © 2000 Konrad Feldmeyer")}));
        // Icon, title, version and rights notice side by side inside the panel, none over another.
        for (const QLabel* label : labels) {
            // geometry() is in the coordinates of the parent, hence the comparison with the
            // parent's own rect(). The overlap check needs the labels to share one parent, as
            // their rectangles are comparable only then.
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(label->objectName()));
            for (const QLabel* other : labels)
                if (other != label)
                    QVERIFY2(!label->geometry().intersects(other->geometry()),
                             qPrintable(label->objectName() + QStringLiteral(" / ") + other->objectName()));
        }
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isVisible());
        // Closing only hides the box, so the same object can be shown again to try the second key.
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }

    void dialogsAreCreatedAnewForEveryShowing() {
        DialogScript script;
        TMainForm window({});
        // Changes an option and then cancels. If the window kept its dialog object, the text form
        // would still be ticked at the next showing.
        script.Then([](QDialog& dialog) {
            dynamic_cast<TOptHTMLDlg&>(dialog).TextForm()->setChecked(true);
            return int(QDialog::Rejected);
        });
        // Starts as false, so the test also fails if the second dialog does not appear and its
        // answer is not run.
        bool tableForm = false;
        script.Then([&](QDialog& dialog) {
            tableForm = dynamic_cast<TOptHTMLDlg&>(dialog).TableForm()->isChecked();
            return int(QDialog::Rejected);
        });
        window.SaveDocument(QStringLiteral("/tmp/nie-geschrieben.htm"), 4);
        window.SaveDocument(QStringLiteral("/tmp/nie-geschrieben.htm"), 4);
        QVERIFY(tableForm);
        window.HelpAboutItemClick();
        QCOMPARE(script.Shown().back().title, QStringLiteral("Über LX Dateibetrachter"));
    }
    // A button's handler that throws ends in the error box; the dialog goes on.
    void anExceptionBehindADialogButtonShowsTheErrorBox_data() {
        // The table holds only names: which dialog to build, and the object name by which
        // findChild() gets the button.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("button");
        QTest::newRow("print: margins") << QStringLiteral("print") << QStringLiteral("MarginsBtn");
        QTest::newRow("HTML: picture") << QStringLiteral("html") << QStringLiteral("BrowseButton");
    }
    void anExceptionBehindADialogButtonShowsTheErrorBox() {
        QFETCH(QString, dialog);
        QFETCH(QString, button);
        DialogScript script;
        bool goesOn = false;
        script.Then([&](QDialog& shown) {
            // The click opens a second dialog from within this answer, and that one takes the next
            // answer in the queue, the one that throws.
            QTest::mouseClick(shown.findChild<QPushButton*>(button), Qt::LeftButton);
            goesOn = true;  // the click came back to its caller
            return int(QDialog::Rejected);
        });
        // Throws in place of the inner dialog's result, so the exception rises through the handler
        // of the clicked button. The return type is spelled out because a body that only throws
        // would be deduced as void.
        script.Then([](QDialog&) -> int { throw std::runtime_error("Knopf kaputt"); });
        const auto competition = MakeCompetition(0, {{"AK 12w"}});
        if (dialog == QLatin1String("print")) {
            TErgebnisDruckDlg print(nullptr, *competition, 0, PrintChoices());
            // RunModal runs the outer dialog with the first answer; goesOn is set only if the
            // click returned normally instead of letting the exception through.
            RunModal(print);
        } else {
            TOptHTMLDlg html(nullptr);
            RunModal(html);
        }
        QVERIFY(goesOn);
        QCOMPARE(script.MessageTexts(),
                 QStringList{QStringLiteral("Interner Programmfehler aufgetreten: \nKnopf kaputt")});
        // Both answers must have been used up. One left over would mean that the button did not
        // open its dialog.
        QCOMPARE(script.PendingAnswers(), std::size_t{0});
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the full class definition.
VIVURE_VIEWER_TEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
