#pragma once
// Small helpers the dialogs share: fixed-size dialogs centred on the screen,
// controls placed at their design positions (pixels at 96 dpi; Qt scales
// them on other screens), names for screen readers.
#include <vector>

#include <QFont>
#include <QString>

class QAbstractButton;
class QDialog;
class QGroupBox;
class QLabel;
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

}  // namespace vivure::viewer
