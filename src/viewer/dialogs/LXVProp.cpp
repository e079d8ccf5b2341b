/*
 * Shows a competition's settings in a fixed dialog of text fields and option rows that the user
 * can read but not change. The constructor builds the controls and sets starting choices; Fill
 * then copies the texts, converted by OemToWin, and the option indexes from the competition, and
 * nothing here writes back to it. Option rows work by index: AddOptionGroup gives each button its
 * list position as id, and SelectOption finds the button by that id.
 */
#include "viewer/dialogs/LXVProp.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/Competition.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/ReadOnlyField.h"
#include "viewer/dialogs/ReadOnlyOption.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/ProgramIcon.h"

namespace vivure::viewer {
namespace {

// In characters; QLineEdit cuts longer text at this length.
constexpr int kFieldLength = 80;
constexpr int kFieldHeight = 21;

// The number only forms the name, which is also the field's text until Fill replaces it. The index
// in edits_ is one less: Edit1 is edits_[0].
QLineEdit* AddField(QWidget* parent, int number, int x, int y, int width) {
    // Shown, not edited: nothing typed here would be kept.
    auto* edit = new ReadOnlyField(QStringLiteral("Edit%1").arg(number), parent);
    NameControl(edit, QStringLiteral("Edit%1").arg(number));
    edit->setMaxLength(kFieldLength);
    Place(edit, x, y, width, kFieldHeight);
    return edit;
}

QButtonGroup* AddOptionGroup(QDialog* dialog, const QString& name, const QString& caption, const QStringList& options,
                             int y) {
    QGroupBox* box = AddGroup(dialog, name, caption, 8, y, 401, 33);
    // A child of the box, so the group is deleted with it and callers must not delete it.
    auto* group = new QButtonGroup(box);
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < options.size(); ++i) {
        auto* radio = new ReadOnlyOption(options[i], box);
        // The id is the option's index, which SelectOption relies on; in the lanes row id 2 is the
        // option "5".
        group->addButton(radio, i);
        buttons.push_back(radio);
    }
    // Every option in a column of its own, all in one row.
    ArrangeOptionGroup(box, buttons, static_cast<int>(buttons.size()));
    return group;
}

}  // namespace

TWettkampfDatenDlg::TWettkampfDatenDlg(QWidget* parent) : QDialog(parent) {
    NameControl(this, QStringLiteral("WettkampfDatenDlg"));
    SetupFixedDialog(*this, QStringLiteral("Wettkampfdaten"), 419, 329);
    SetHint(this, QStringLiteral("Allgemeine Wettkampfeinstellungen festlegen"));

    // Each field is made before its label, since the label takes it as buddy: an access key in the
    // label then moves the focus to the field.
    edits_[0] = AddField(this, 1, 8, 24, 401);
    AddLabel(this, QStringLiteral("&Veranstaltung:"), 8, 8, edits_[0]);
    kind_ = AddOptionGroup(this, QStringLiteral("KindGroup"), QStringLiteral("Art"),
                           {QStringLiteral("&Einzelwettbewerbe"), QStringLiteral("&Mannschaftswettbewerbe")}, 48);
    edits_[1] = AddField(this, 2, 8, 104, 177);
    AddLabel(this, QStringLiteral("Veran&stalter:"), 8, 88, edits_[1]);

    auto* picture = new QLabel(this);
    NameControl(picture, QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(ProgramIcon().pixmap(32, 32));
    Place(picture, 188, 88, 41, 50);

    edits_[2] = AddField(this, 3, 232, 104, 177);
    AddLabel(this, QStringLiteral("Aus&richter:"), 232, 88, edits_[2]);
    edits_[3] = AddField(this, 4, 8, 144, 401);
    AddLabel(this, QStringLiteral("&Datum:"), 8, 128, edits_[3]);
    edits_[4] = AddField(this, 5, 8, 184, 401);
    AddLabel(this, QStringLiteral("Veranstaltungsstätte:"), 8, 168, edits_[4]);
    lanes_ = AddOptionGroup(this, QStringLiteral("LanesGroup"), QStringLiteral("Anzahl der Startplätze:"),
                            {QStringLiteral("&3"), QStringLiteral("&4"), QStringLiteral("&5"), QStringLiteral("&6"),
                             QStringLiteral("&7"), QStringLiteral("&8"), QStringLiteral("&9"), QStringLiteral("&10")},
                            208);
    poolLength_ = AddOptionGroup(this, QStringLiteral("PoolLengthGroup"), QStringLiteral("Beckenlänge:"),
                                 {QStringLiteral("&25 Meter Bahnen"), QStringLiteral("5&0 Meter Bahnen")}, 248);

    AddOkButton(this, QStringLiteral("OKBtn"), QStringLiteral("Ok"), 172, 296, 75, 25);

    // The design values, replaced by every fill.
    SelectOption(*kind_, 0);
    // Index 2 is five lanes, as the row starts at 3.
    SelectOption(*lanes_, 2);
    SelectOption(*poolLength_, 0);
    edits_[0]->setFocus();
}

// Takes the number in the control's name: 1 gives edits_[0], 5 gives edits_[4], anything else
// null.
QLineEdit* TWettkampfDatenDlg::Edit(int number) const {
    if (number < 1 || number > 5) return nullptr;
    return edits_[number - 1];
}

void TWettkampfDatenDlg::Fill(const Competition& competition) {
    edits_[0]->setText(OemToWin(competition.Title()));
    edits_[1]->setText(OemToWin(competition.Organiser()));
    edits_[2]->setText(OemToWin(competition.Host()));
    edits_[3]->setText(OemToWin(competition.DateText()));
    edits_[4]->setText(OemToWin(competition.Venue()));
    // setText leaves the cursor at the end, which would show the tail of a text wider than its
    // field; at 0 its start is in view.
    for (QLineEdit* edit : edits_) edit->setCursorPosition(0);
    SelectOption(*kind_, competition.Kind());
    SelectOption(*lanes_, competition.LanesIndex());
    SelectOption(*poolLength_, competition.PoolLengthIndex());
}

// Needs ids that run from 0 without gaps, as group.button would otherwise give null. With the
// eight lane options, index 9 is cut to last = 7, the option "10".
void SelectOption(QButtonGroup& group, int index) {
    const QList<QAbstractButton*> buttons = group.buttons();
    if (buttons.isEmpty()) return;
    if (index < 0) {
        // An exclusive group keeps one button checked unless told otherwise.
        group.setExclusive(false);
        for (QAbstractButton* button : buttons) button->setChecked(false);
        group.setExclusive(true);
        return;
    }
    const int last = static_cast<int>(buttons.size()) - 1;
    group.button(index > last ? last : index)->setChecked(true);
}

}  // namespace vivure::viewer
