#pragma once
// The room dialogs/: the competition data, HTML options, print, margins and
// about dialogs, the file dialogs with their filters, and what they share:
// design positions, names for screen readers, read-only options and the
// modal hooks through which tests answer every dialog.
//
// Small helpers the dialogs share: fixed-size dialogs centred on the screen,
// controls placed at their design positions (pixels at 96 dpi; Qt scales
// them on other screens), names for screen readers.
#include <functional>
#include <vector>

#include <QFont>
#include <QString>

class QAbstractButton;
class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace vivure::viewer {

// 8-point text of the desktop's usual family.
QFont DialogFont();
// Dialog border, only the close box, fixed client size, centred on the screen.
void SetupFixedDialog(QDialog& dialog, const QString& caption, int width, int height);
// The control's name, as object name and as the description a screen reader gives.
void NameControl(QWidget* widget, const QString& name);
void Place(QWidget* widget, int x, int y, int width, int height);
// Width and height from the control's own size hint.
void Place(QWidget* widget, int x, int y);
QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, QWidget* buddy = nullptr);
// Buttons in columns as an option group lays them out: below the caption,
// the height shared among the rows, the width among the columns.
void ArrangeOptionGroup(QGroupBox* group, const std::vector<QAbstractButton*>& buttons, int columns);

// A named group box at its design place.
QGroupBox* AddGroup(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width, int height);
// The dialog's default button (Enter presses it); it accepts the dialog.
QPushButton* AddOkButton(QDialog* dialog, const QString& name, const QString& caption, int x, int y, int width,
                         int height);
// Never the default; it rejects the dialog.
QPushButton* AddCancelButton(QDialog* dialog, const QString& name, const QString& caption, int x, int y, int width,
                             int height);
// Never the default; a click runs the handler, exceptions to the error box.
QPushButton* AddCommandButton(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width,
                              int height, std::function<void()> handler);

}  // namespace vivure::viewer
