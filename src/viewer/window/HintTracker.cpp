/*
 * Keeps hints as a dynamic property of the widgets and follows the mouse with an application-wide
 * event filter. eventFilter holds hovered_ at the innermost widget, CurrentHint climbs from there
 * to the window, and Report calls back only when the text has changed.
 */
#include "viewer/window/HintTracker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vivure::viewer {
namespace {
constexpr const char* kHintProperty = "vivureHint";
}

void SetHint(QWidget* widget, const QString& hint) { widget->setProperty(kHintProperty, hint); }

QString HintOf(const QWidget* widget) { return widget->property(kHintProperty).toString(); }

// "Open|Opens a file" gives "Opens a file"; without a bar the whole hint serves as both parts.
QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

HintTracker::HintTracker(HintChanged changed, QObject* parent) : QObject(parent), changed_(std::move(changed)) {
    qApp->installEventFilter(this);
}

HintTracker::~HintTracker() {
    // qApp is null once the application object is gone, and then there is no filter to remove.
    if (qApp) qApp->removeEventFilter(this);
}

QString HintTracker::CurrentHint() const {
    // The climb ends at the window, so a dialog does not take hints from its parent. A hint set to
    // an empty text is still valid and stops the climb.
    for (const QWidget* widget = hovered_; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (widget->property(kHintProperty).isValid()) return LongHint(HintOf(widget));
    }
    return {};
}

void HintTracker::Refresh() {
    if (reportedOnce_) Report();
}

void HintTracker::Report() {
    const QString hint = CurrentHint();
    // The flag lets a first, empty hint through, which would otherwise equal the initial
    // reported_.
    if (reportedOnce_ && hint == reported_) return;
    reported_ = hint;
    reportedOnce_ = true;
    changed_(hint);
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Enter && event->type() != QEvent::Leave) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (event->type() == QEvent::Enter) {
        // Enter reaches the outer widgets too; the innermost one counts.
        if (hovered_ && widget->isAncestorOf(hovered_)) return false;
        hovered_ = widget;
    } else {
        // A Leave counts only for the hovered widget or one around it; a Leave from a sibling
        // already left behind changes nothing.
        if (hovered_ != widget && !(hovered_ && widget->isAncestorOf(hovered_))) return false;
        // Going from a child back to its parent brings no new Enter for the parent, so it takes
        // over here.
        hovered_ = widget->isWindow() ? nullptr : widget->parentWidget();
    }
    Report();
    return false;
}

}  // namespace vivure::viewer
