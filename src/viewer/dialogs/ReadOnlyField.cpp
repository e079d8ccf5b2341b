#include "viewer/dialogs/ReadOnlyField.h"

#include <QFocusEvent>

namespace vivure::viewer {

ReadOnlyField::ReadOnlyField(const QString& text, QWidget* parent) : QLineEdit(text, parent) { setReadOnly(true); }

void ReadOnlyField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // The reasons for which the field selected everything; the start of the text stays in view.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        setCursorPosition(0);
}

}  // namespace vivure::viewer
