/*
 * Helpers from which the dialogs build their fixed layouts in pixels. SetupFixedDialog prepares
 * the window itself; the Add functions create a child, name it, place it and, for buttons, connect
 * it. Parents own what is created, so the returned pointers need no deleting.
 */
#include "viewer/dialogs/DialogSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {

QFont DialogFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

void SetupFixedDialog(QDialog& dialog, const QString& caption, int width, int height) {
    // Replaces the whole set of flags, and Qt hides a visible window when they change; call this
    // before the dialog is shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(caption);
    dialog.setFont(DialogFont());
    dialog.setFixedSize(width, height);
    // Centres on the area free of task bars. The area's own origin is added because a second
    // screen need not start at 0: a width of 302 on an area from 1920, 1920 wide, gives x = 1920 +
    // 809 = 2729.
    if (const QScreen* screen = dialog.screen()) {
        const QRect area = screen->availableGeometry();
        dialog.move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }
}

void NameControl(QWidget* widget, const QString& name) {
    widget->setObjectName(name);
    // The same name is also offered to accessibility tools, so a control can be found from outside
    // the program.
    widget->setAccessibleDescription(name);
}

void Place(QWidget* widget, int x, int y, int width, int height) { widget->setGeometry(x, y, width, height); }

// Takes the size from the content, so text and font must be set before the call.
void Place(QWidget* widget, int x, int y) {
    const QSize size = widget->sizeHint();
    widget->setGeometry(x, y, size.width(), size.height());
}

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (buddy) label->setBuddy(buddy);
    Place(label, x, y);
    return label;
}

// Spreads the buttons over the group, filling each column from top to bottom. Both columns and the
// number of buttons must be at least 1, because they lead to divisors.
void ArrangeOptionGroup(QGroupBox* group, const std::vector<QAbstractButton*>& buttons, int columns) {
    const int count = static_cast<int>(buttons.size());
    // Rounds up: five buttons in two columns give (5 + 2 - 1) / 2 = 3 rows, so the fourth button
    // (i = 3) opens the second column.
    const int perColumn = (count + columns - 1) / columns;
    const int textHeight = QFontMetrics(group->font()).height();
    const int room = group->height() - textHeight - 5;
    const int buttonHeight = room / perColumn;
    const int buttonWidth = (group->width() - 10) / columns;
    // Pixels left over by the division are split to centre the rows: with room 41 and 3 rows each
    // is 13 high, and the remainder 2 moves the top down by 1.
    const int top = textHeight + 1 + (room % perColumn) / 2;
    int i = 0;
    for (QAbstractButton* button : buttons) {
        // Comes before placing, since the position counts from the new parent.
        button->setParent(group);
        Place(button, (i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + top, buttonWidth,
              buttonHeight);
        ++i;
    }
}

QGroupBox* AddGroup(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width, int height) {
    auto* group = new QGroupBox(caption, parent);
    NameControl(group, name);
    Place(group, x, y, width, height);
    return group;
}

namespace {
QPushButton* AddNamedButton(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width,
                            int height) {
    auto* button = new QPushButton(caption, parent);
    NameControl(button, name);
    Place(button, x, y, width, height);
    return button;
}
}  // namespace

QPushButton* AddOkButton(QDialog* dialog, const QString& name, const QString& caption, int x, int y, int width,
                         int height) {
    QPushButton* button = AddNamedButton(dialog, name, caption, x, y, width, height);
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

QPushButton* AddCancelButton(QDialog* dialog, const QString& name, const QString& caption, int x, int y, int width,
                             int height) {
    QPushButton* button = AddNamedButton(dialog, name, caption, x, y, width, height);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the focused one instead of the OK button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

QPushButton* AddCommandButton(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width,
                              int height, std::function<void()> handler) {
    QPushButton* button = AddNamedButton(parent, name, caption, x, y, width, height);
    button->setAutoDefault(false);
    // The parent is the connection's context, so the handler is not called once the parent is
    // gone. The clicked signal's checked flag is dropped.
    QObject::connect(button, &QPushButton::clicked, parent,
                     Guarded([handler = std::move(handler)](bool) { handler(); }));
    return button;
}

}  // namespace vivure::viewer
