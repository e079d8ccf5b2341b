/*
 * Builds a small fixed-size dialog from absolute positions: a sunken panel with the icon and three
 * centred texts, and below it one OK button. Everything is created in the constructor and owned
 * through Qt's parent chain.
 */
#include "viewer/dialogs/About.h"

#include "viewer/window/ProgramIcon.h"
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "viewer/dialogs/DialogSupport.h"
#include "viewer/window/ProgramInfo.h"

namespace vivure::viewer {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    NameControl(this, QStringLiteral("AboutBox"));
    const QString title = QString::fromUtf8(kApplicationTitle);
    // The width carries the layout: 8 + 286 + 8 = 302 for the panel, and (302 - 80) / 2 = 111 puts
    // the button in the middle.
    SetupFixedDialog(*this, QStringLiteral("Über %1").arg(title), 302, 153);

    auto* panel = new QFrame(this);
    NameControl(panel, QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Place(panel, 8, 8, 286, 105);

    // Icon and labels are children of the panel, so their positions count from its corner, not the
    // dialog's.
    auto* icon = new QLabel(panel);
    NameControl(icon, QStringLiteral("ProgramIcon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    Place(icon, 8, 8, 32, 32);

    auto* name = new QLabel(title, panel);
    NameControl(name, QStringLiteral("ProductName"));
    name->setAlignment(Qt::AlignCenter);
    // Changes a copy of the label's font, so that the other labels keep the dialog font.
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSize(10);
    name->setFont(bold);
    Place(name, 48, 8, 230, 32);

    auto* version = new QLabel(QStringLiteral("Version %1").arg(QString::fromUtf8(kVersion)), panel);
    NameControl(version, QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);
    Place(version, 48, 44, 230, 16);

    auto* rights = new QLabel(QString::fromUtf8(kRightsNotice), panel);
    NameControl(rights, QStringLiteral("Copyright"));
    rights->setAlignment(Qt::AlignCenter);
    Place(rights, 8, 80, 270, 16);

    // Both the default and the cancel button: Enter and Escape close alike.
    ok_ = AddOkButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 111, 120, 80, 27);
    ok_->setFocus();
}

}  // namespace vivure::viewer
