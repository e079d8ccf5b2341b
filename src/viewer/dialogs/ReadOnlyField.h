#pragma once
// A text field that shows a value but takes no typing. It looks read-only
// (the style draws read-only fields so), keeps the focus and its text for
// the keyboard, the clipboard and screen readers, and does not select its
// whole text when the focus comes to it by Tab or an access key, as an
// editable field does to be typed over.
#include <QLineEdit>

namespace vivure::viewer {

class ReadOnlyField : public QLineEdit {
    Q_OBJECT
public:
    ReadOnlyField(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace vivure::viewer
