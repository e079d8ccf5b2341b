#pragma once
// The application's current hint: the long part (after "|") of the hint of
// the element under the mouse, or of its nearest enclosing element that has
// one, within its window. The status line shows it.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vivure::viewer {

// A hint "short|long": the short part is the tooltip, the long one the status text.
void SetHint(QWidget* widget, const QString& hint);
QString HintOf(const QWidget* widget);
QString LongHint(const QString& hint);
QString ShortHint(const QString& hint);

class HintTracker : public QObject {
    Q_OBJECT
public:
    using HintChanged = std::function<void(const QString& hint)>;
    // Watches every widget of the application.
    explicit HintTracker(HintChanged changed, QObject* parent = nullptr);
    ~HintTracker() override;
    // Reports the hint again, for an element whose hint was changed.
    void Refresh();
    QString CurrentHint() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Report();
    HintChanged changed_;
    QPointer<QWidget> hovered_;
    QString reported_;
    bool reportedOnce_ = false;
};

}  // namespace vivure::viewer
