/*
 * Builds the page margins dialog and reads the margins back from it. One table drives both ways:
 * the constructor walks it to make a number field and label for each row, filled through a pointer
 * to a PrintMargins member, and MarginValues walks it again to store each field in the same
 * member. Row i belongs to margins_[i] throughout. The margins passed in are not changed.
 */
#include "viewer/dialogs/Raender.h"

#include <climits>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "viewer/dialogs/DialogSupport.h"

namespace vivure::viewer {
namespace {

constexpr int kNumberWidth = 57;
constexpr int kNumberHeight = 22;

// x and y place the number field inside the group box, not the dialog; the label's place is worked
// out from them.
struct MarginField {
    const char* name;
    const char* label;
    int x;
    int y;
    int PrintMargins::*value;
};

// The places picture a page, with left and right at one height between top and bottom. The order
// is also that of Margins(), so a moved row changes what its callers get.
constexpr std::array<MarginField, 6> kMarginFields = {{
    {"TopMarginEdit", "&oben", 112, 16, &PrintMargins::Top},
    {"HeaderDistanceEdit", "Kopfzeile", 112, 44, &PrintMargins::HeaderDistance},
    {"LeftMarginEdit", "&links", 40, 72, &PrintMargins::Left},
    {"RightMarginEdit", "&rechts", 184, 72, &PrintMargins::Right},
    {"FooterDistanceEdit", "Fußzeile", 112, 100, &PrintMargins::FooterDistance},
    {"BottomMarginEdit", "&unten", 112, 128, &PrintMargins::Bottom},
}};

}  // namespace

TRaenderDlg::TRaenderDlg(QWidget* parent, const PrintMargins& margins, const QString& headerText,
                         const QString& footerText)
    : QDialog(parent) {
    NameControl(this, QStringLiteral("RaenderDlg"));
    SetupFixedDialog(*this, QStringLiteral("Seitenränder einstellen"), 266, 290);

    QGroupBox* texts = AddGroup(this, QStringLiteral("HeaderFooterGroup"), QStringLiteral("Kopf- und Fußzeile "), 8, 8,
                                249, 73);
    // The fields start empty, not with their names: the layout prints what they hold.
    header_ = new QLineEdit(headerText, texts);
    NameControl(header_, QStringLiteral("Edit1"));
    Place(header_, 80, 16, 161, 21);
    AddLabel(texts, QStringLiteral("&Kopfzeile"), 8, 19, header_);
    footer_ = new QLineEdit(footerText, texts);
    NameControl(footer_, QStringLiteral("Edit2"));
    Place(footer_, 80, 44, 161, 21);
    AddLabel(texts, QStringLiteral("&Fußzeile"), 8, 47, footer_);

    QGroupBox* page = AddGroup(this, QStringLiteral("MarginsGroup"), QStringLiteral("Seitenränder"), 8, 88, 249, 161);
    for (std::size_t i = 0; i < kMarginFields.size(); ++i) {
        const MarginField& field = kMarginFields[i];
        auto* number = new QSpinBox(page);
        NameControl(number, QString::fromUtf8(field.name));
        // Unbounded, as a number field with minimum and maximum 0.
        number->setRange(INT_MIN, INT_MAX);
        // After setRange, since a new QSpinBox goes from 0 to 99 and would cut 120 to 99.
        number->setValue(margins.*field.value);
        Place(number, field.x, field.y, kNumberWidth, kNumberHeight);
        // Each label stands left of its field.
        QLabel* label = AddLabel(page, QString::fromUtf8(field.label), 0, field.y + 3, number);
        // The label's width is known only once it is made, so it is moved afterwards: for a field
        // at 112 and a label 30 wide, to 112 - 4 - 30 = 78.
        label->move(field.x - 4 - label->width(), field.y + 3);
        margins_[i] = number;
    }

    ok_ = AddOkButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 8, 260, 81, 27);
    AddCancelButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Abbrechen"), 100, 260, 85, 27);
    ok_->setFocus();
}

PrintMargins TRaenderDlg::MarginValues() const {
    PrintMargins values;
    for (std::size_t i = 0; i < kMarginFields.size(); ++i) values.*kMarginFields[i].value = margins_[i]->value();
    return values;
}

}  // namespace vivure::viewer
