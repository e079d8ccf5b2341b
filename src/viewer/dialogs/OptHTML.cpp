/*
 * Builds the HTML options dialog and turns its controls into export settings. The constructor
 * places three groups, for the form of the participants, the options and the background, with
 * their starting choices; Settings reads the controls as they stand, without keeping a copy. The
 * browse button leads through the picture dialog back into the picture field, which can also be
 * typed into. The caller must read Settings while the dialog still exists.
 */
#include "viewer/dialogs/OptHTML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/WindowHooks.h"

namespace vivure::viewer {

TOptHTMLDlg::TOptHTMLDlg(QWidget* parent) : QDialog(parent) {
    NameControl(this, QStringLiteral("OptHTMLDlg"));
    SetupFixedDialog(*this, QStringLiteral("HTML Optionen"), 361, 192);

    QGroupBox* participants = AddGroup(this, QStringLiteral("ParticipantsGroup"), QStringLiteral("Teilnehmer"), 8, 8,
                                       113, 57);
    tableForm_ = new QRadioButton(QStringLiteral("Tabellenform"));
    textForm_ = new QRadioButton(QStringLiteral("Textform"));
    NameControl(tableForm_, QStringLiteral("TableFormButton"));
    NameControl(textForm_, QStringLiteral("TextFormButton"));
    // One column: the two forms stand one above the other.
    ArrangeOptionGroup(participants, {tableForm_, textForm_}, 1);
    tableForm_->setChecked(true);

    QGroupBox* options = AddGroup(this, QStringLiteral("OptionsGroup"), QStringLiteral("Optionen"), 128, 8, 225, 57);
    jumpTargets_ = new QCheckBox(QStringLiteral("Sprungziele für Altersklassen"), options);
    NameControl(jumpTargets_, QStringLiteral("JumpTargetsBox"));
    Place(jumpTargets_, 8, 16, 209, 17);
    jumpTargets_->setChecked(true);
    withDisciplines_ = new QCheckBox(QStringLiteral("incl. Ergebnisse der Disziplinen"), options);
    NameControl(withDisciplines_, QStringLiteral("WithDisciplinesBox"));
    Place(withDisciplines_, 8, 32, 209, 17);
    withDisciplines_->setChecked(true);

    QGroupBox* background = AddGroup(this, QStringLiteral("BackgroundGroup"), QStringLiteral("Hintergrundoptionen"), 8,
                                     72, 345, 73);
    colour_ = new QComboBox(background);
    NameControl(colour_, QStringLiteral("ColourBox"));
    colour_->addItems({QStringLiteral("Voreinstellung"), QStringLiteral("schwarz"), QStringLiteral("weiß"),
                       QStringLiteral("rot"), QStringLiteral("grün"), QStringLiteral("blau"), QStringLiteral("gelb"),
                       QStringLiteral("magenta"), QStringLiteral("cyan")});
    // Adding items to an empty box selects the first; -1 takes that back, so the colour text is
    // empty until the user chooses.
    colour_->setCurrentIndex(-1);
    Place(colour_, 48, 16, 177, 21);
    AddLabel(background, QStringLiteral("Farbe"), 8, 19, colour_);
    AddLabel(background, QStringLiteral("oder"), 240, 20);
    picture_ = new QLineEdit(background);
    NameControl(picture_, QStringLiteral("PictureEdit"));
    Place(picture_, 48, 40, 177, 21);
    AddLabel(background, QStringLiteral("Bild"), 8, 43, picture_);
    browse_ = AddCommandButton(background, QStringLiteral("BrowseButton"), QStringLiteral("&Durchsuchen..."), 232, 38,
                               105, 25, [this] { BrowseButtonClick(); });

    ok_ = AddOkButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 8, 156, 97, 27);
    cancel_ = AddCancelButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Abbrechen"), 112, 156, 97, 27);
    ok_->setFocus();
}

// Cancelling, or a dialog that gives no file, leaves the field as it was. Only the name is taken:
// /home/pictures/logo.gif becomes logo.gif.
void TOptHTMLDlg::BrowseButtonClick() {
    const auto dialog = MakePictureDialog(this);
    if (RunModal(*dialog) != QDialog::Accepted) return;
    const QString file = FirstSelectedFile(*dialog);
    if (!file.isEmpty()) picture_->setText(FileNameWithoutFolder(file));
}

HtmlExportSettings TOptHTMLDlg::Settings() const {
    HtmlExportSettings settings;
    // Text form has no setting of its own: it is HtmlTableForm false.
    settings.HtmlTableForm = tableForm_->isChecked();
    settings.HtmlJumpTargets = jumpTargets_->isChecked();
    settings.HtmlWithDisciplines = withDisciplines_->isChecked();
    // The text of the entry is passed on, not its index: "rot" for index 3, and an empty text when
    // nothing is chosen.
    settings.HtmlBackgroundColour = WinToOem(colour_->currentText());
    settings.HtmlBackgroundImage = WinToOem(picture_->text());
    return settings;
}

}  // namespace vivure::viewer
