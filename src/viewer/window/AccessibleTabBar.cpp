/*
 * Presents a QTabBar to assistive technology with each tab as a child of its own that has a name,
 * a state and a press action. Qt asks TabBarFactory for the bar's interface; the bar then makes
 * its tab children on demand and keeps their ids by index. A tab holds only the bar and an index
 * and reads everything else live, so it stands for a position and not for a particular tab.
 * InstallAccessibleTabBar has to run before Qt first asks for a tab bar's interface, because Qt
 * keeps the one it got.
 */
#include "viewer/window/AccessibleTabBar.h"

#include <QPointer>
#include <QTabBar>

namespace vivure::viewer {
namespace {

// The placeholder keeps a literal "&" through the removal: "&Daten && Listen" becomes "Daten &
// Listen".
QString WithoutAccessKey(QString text) {
    // "&&" is a literal "&"; a single one marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(QTabBar* tabBar, int index) : tabBar_(tabBar), index_(index) {}

    // A tab interface can outlive its tab or the whole bar: the QPointer turns null with the bar,
    // and the index is compared with the current count.
    bool isValid() const override { return tabBar_ && index_ < tabBar_->count(); }
    // A tab is not a QObject, so Qt cannot find its interface through one; AccessibleTabBar
    // registers it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tabBar_ ? tabBar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(tabBar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return WithoutAccessKey(tabBar_->tabText(index_));
    }

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect area = tabBar_->tabRect(index_);
        // tabRect is relative to the bar, while accessibility clients expect screen coordinates.
        return QRect(tabBar_->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = index_ == tabBar_->currentIndex();
        // Keyboard focus belongs to the bar as a whole, so the selected tab counts as focused, in
        // line with the bar's focusChild.
        state.focused = state.selected && tabBar_->hasFocus();
        state.invisible = !tabBar_->isVisible() || tabBar_->tabRect(index_).isEmpty();
        state.offscreen = state.invisible;
        state.disabled = !tabBar_->isTabEnabled(index_);
        return state;
    }

    // Qt reaches doAction through this cast; without it the tab would seem to have no actions.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Like a click: the program hears a user's choice of tab.
        if (action == pressAction() && isValid()) tabBar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> tabBar_;
    int index_;
};

QAccessibleInterface* TabBarFactory(const QString& className, QObject* object) {
    // Qt asks for each class name up the inheritance chain, so classes derived from QTabBar arrive
    // here as well, unless an interface was found for them earlier.
    if (className == QLatin1String("QTabBar"))
        if (auto* tabBar = qobject_cast<QTabBar*>(object)) return new AccessibleTabBar(tabBar);
    return nullptr;
}

}  // namespace

AccessibleTabBar::AccessibleTabBar(QTabBar* tabBar) : QAccessibleWidget(tabBar, QAccessible::PageTabList) {}

AccessibleTabBar::~AccessibleTabBar() {
    // Registration handed the tab interfaces to QAccessible, so they are deleted by id and not
    // directly.
    for (const QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
}

// Null once the widget is gone; childCount is then 0 and child returns null.
QTabBar* AccessibleTabBar::TabBar() const { return qobject_cast<QTabBar*>(object()); }

int AccessibleTabBar::childCount() const { return TabBar() ? TabBar()->count() : 0; }

// Makes the interface on first request and returns the same one for that index afterwards. An
// index not yet in tabs_ gives the id 0, which QAccessible does not hand out.
QAccessibleInterface* AccessibleTabBar::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (const QAccessible::Id id = tabs_.value(index)) return QAccessible::accessibleInterface(id);
    auto* tab = new AccessibleTab(TabBar(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int AccessibleTabBar::indexOfChild(const QAccessibleInterface* child) const {
    // Finds only children already made by child(). Entries past the current count stay in tabs_
    // after tabs are removed, and they give -1.
    for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key() < childCount() ? it.key() : -1;
    return -1;
}

QAccessibleInterface* AccessibleTabBar::focusChild() const {
    if (!TabBar() || !TabBar()->hasFocus()) return nullptr;
    // With no current tab the index is -1, which child() answers with null.
    return child(TabBar()->currentIndex());
}

// The bar takes the current tab's text as its name; other kinds of text come from the base class.
QString AccessibleTabBar::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QTabBar* tabBar = TabBar();
        return tabBar && tabBar->currentIndex() >= 0 ? WithoutAccessKey(tabBar->tabText(tabBar->currentIndex()))
                                                     : QString();
    }
    return QAccessibleWidget::text(t);
}

void InstallAccessibleTabBar() {
    // The static's initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&TabBarFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vivure::viewer
