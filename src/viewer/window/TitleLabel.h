#pragma once
// A title line above the grid: bold, centred, plain text; a double click
// is reported as a signal.
#include <QLabel>

namespace vivure::viewer {

class TitleLabel : public QLabel {
    Q_OBJECT
public:
    TitleLabel(const QString& name, const QString& text, QWidget* parent);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vivure::viewer
