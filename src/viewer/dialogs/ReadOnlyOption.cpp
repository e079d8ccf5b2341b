/*
 * Only hands text and parent to QRadioButton; the header holds the behaviour.
 */
#include "viewer/dialogs/ReadOnlyOption.h"

namespace vivure::viewer {

ReadOnlyOption::ReadOnlyOption(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

}  // namespace vivure::viewer
