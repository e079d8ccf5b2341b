/*
 * Keeps a fixed set of menu entries in step with the list in the settings. Add and Remove change
 * the stored list, and Rebuild reads it back and refills the entries, hiding those left over. A
 * triggered entry passes the path it carries to Choose, which calls the open handler.
 */
#include "viewer/settings/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {

// The number 2 and "A&B.erg" give "&2 A&&B.erg". The name is inserted last, so a "%1" inside it is
// not taken for a placeholder.
QString RecentFileText(int number, const QString& path) {
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(name);
}

RecentFilesMenu::RecentFilesMenu(QMenu& menu, QAction* before, Open open)
    : QObject(&menu), menu_(menu), separator_(new QAction(this)), open_(std::move(open)) {
    separator_->setSeparator(true);
    separator_->setObjectName(QStringLiteral("RecentFilesSeparator"));
    menu_.insertAction(before, separator_);
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* entry = new QAction(this);
        entry->setObjectName(QStringLiteral("RecentFileItem%1").arg(i + 1));
        // Each entry goes directly above the separator, so the entries stand in the order they are
        // made.
        menu_.insertAction(separator_, entry);
        connect(entry, &QAction::triggered, this, Guarded([this, entry](bool) { Choose(entry->data().toString()); }));
        entries_.push_back(entry);
    }
    Rebuild();
}

void RecentFilesMenu::Add(const QString& path) {
    // Made absolute, so that a file opened by a relative path does not get a second entry.
    SetRecentFiles(WithRecentFile(RecentFiles(), QFileInfo(path).absoluteFilePath()));
    Rebuild();
}

void RecentFilesMenu::Remove(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    SetRecentFiles(files);
    Rebuild();
}

QStringList RecentFilesMenu::Files() const {
    QStringList files;
    for (const QAction* entry : entries_)
        if (entry->isVisible()) files.append(entry->data().toString());
    return files;
}

void RecentFilesMenu::Rebuild() {
    const QStringList files = RecentFiles();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        QAction* entry = entries_[i];
        const bool shown = static_cast<qsizetype>(i) < files.size();
        entry->setVisible(shown);
        if (!shown) continue;
        const QString& path = files[static_cast<qsizetype>(i)];
        entry->setText(RecentFileText(static_cast<int>(i) + 1, path));
        entry->setData(path);
        entry->setStatusTip(QDir::toNativeSeparators(path));
    }
    // With an empty list the separator goes too, so no stray line is left in the menu.
    separator_->setVisible(!files.isEmpty());
}

void RecentFilesMenu::Choose(const QString& path) {
    // Decided before the open handler runs, so what happens during the open does not change it. A
    // file that exists but fails to load stays in the list.
    const bool gone = !QFileInfo(path).isFile();
    open_(path);
    if (gone) Remove(path);
}

}  // namespace vivure::viewer
