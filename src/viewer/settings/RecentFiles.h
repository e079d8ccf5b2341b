#pragma once
// The recent files under "Datei", above "Beenden": the newest first, at
// most eight, kept in the settings. Choosing one asks the window to open
// it; one that is gone is opened all the same (the load says why it fails)
// and then leaves the list.
#include <functional>
#include <vector>

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace vivure::viewer {

class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    using Open = std::function<void(const QString& path)>;
    // before: the menu's entry that the list stands above.
    RecentFilesMenu(QMenu& menu, QAction* before, Open open);

    // A file that was opened: to the front of the list.
    void Add(const QString& path);
    void Remove(const QString& path);
    // The entries' paths, as shown.
    QStringList Files() const;

private:
    void Rebuild();
    void Choose(const QString& path);
    QMenu& menu_;
    QAction* separator_;
    std::vector<QAction*> entries_;
    Open open_;
};

// "&1 wk.erg" for the first; an "&" of the name is shown as it is.
QString RecentFileText(int number, const QString& path);

}  // namespace vivure::viewer
