#pragma once
// What screen readers get for the tab row: Qt 6.4's own interface of a tab
// bar gives no description, so the control's name would be lost. This one
// gives the tab list with its name and description and one page tab per
// age class that can be chosen.
#include <QAccessibleWidget>
#include <QHash>

class QTabBar;

namespace vivure::viewer {

class AccessibleTabBar : public QAccessibleWidget {
public:
    explicit AccessibleTabBar(QTabBar* tabBar);
    ~AccessibleTabBar() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

    QTabBar* TabBar() const;

private:
    mutable QHash<int, QAccessible::Id> tabs_;
};

// Serves AccessibleTabBar for every QTabBar of the program; once is enough.
void InstallAccessibleTabBar();

}  // namespace vivure::viewer
