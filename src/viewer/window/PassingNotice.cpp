/*
 * Puts a text into a label for a limited time and then restores the earlier one. One helper object
 * per label, owned by it, holds both texts and the timer.
 */
#include "viewer/window/PassingNotice.h"

#include <QLabel>
#include <QTimer>

namespace vivure::viewer {
namespace {

// Beside the line, as its child: what the line showed before the notice.
class Notice : public QObject {
public:
    explicit Notice(QLabel& line) : QObject(&line), line_(line) {
        setObjectName(QStringLiteral("PassingNotice"));
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // A text set by others meanwhile differs from the notice and stays.
            if (line_.text() == shown_) line_.setText(before_);
        });
    }
    void Show(const QString& text) {
        // While a notice still shows, the earlier text is kept; otherwise the first notice would
        // come back after the second.
        if (!timer_.isActive() || line_.text() != shown_) before_ = line_.text();
        shown_ = text;
        line_.setText(text);
        timer_.start(kNoticeMilliseconds);
    }

private:
    QLabel& line_;
    QTimer timer_;
    QString before_;
    QString shown_;
};

}  // namespace

void ShowPassingNotice(QLabel& line, const QString& text) {
    // Notice has no meta-object of its own, so the object name identifies it.
    auto* notice = line.findChild<Notice*>(QStringLiteral("PassingNotice"), Qt::FindDirectChildrenOnly);
    if (!notice) notice = new Notice(line);
    notice->Show(text);
}

}  // namespace vivure::viewer
