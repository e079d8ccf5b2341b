#include "viewer/following/FileFollower.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kDefaultSettleMs);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, Guarded([this](auto&&...) { SomethingMoved(); }));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, Guarded([this](auto&&...) { SomethingMoved(); }));
    connect(&settle_, &QTimer::timeout, this, Guarded([this](auto&&...) { Settled(); }));
    retry_.setSingleShot(true);
    retry_.setInterval(kDefaultSettleMs);
    connect(&retry_, &QTimer::timeout, this, &FileFollower::FileChanged);
}

void FileFollower::Follow(const QString& fileName) {
    FollowLater(fileName);
    WatchPaths();
}

void FileFollower::FollowLater(const QString& fileName) {
    settle_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    fileName_ = QFileInfo(fileName).isFile() ? QFileInfo(fileName).absoluteFilePath() : QString();
    seen_ = StateOf(fileName_);
}

void FileFollower::StartWatching() {
    if (fileName_.isEmpty()) return;
    WatchPaths();
    if (enabled_ && StateOf(fileName_) != seen_) settle_.start();
}

void FileFollower::SetEnabled(bool enabled) {
    const bool switchedOn = enabled && !enabled_;
    enabled_ = enabled;
    if (!enabled_) settle_.stop();
    // What changed while it was off is compared once, as after a notice.
    if (switchedOn && !fileName_.isEmpty()) settle_.start();
}

void FileFollower::TakeCurrentStateAsSeen() { seen_ = StateOf(fileName_); }

FileFollower::FileState FileFollower::StateOf(const QString& fileName) {
    FileState state;
    if (fileName.isEmpty()) return state;
    struct stat info {};
    // The inode tells a file replaced by rename from one rewritten in place.
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return state;
    state.exists = true;
    state.size = info.st_size;
    state.modified = QDateTime::fromMSecsSinceEpoch(qint64{info.st_mtim.tv_sec} * 1000 +
                                                    info.st_mtim.tv_nsec / 1000000);
    state.inode = info.st_ino;
    return state;
}

// Every notification starts the settle time again, so a file written in
// several pieces is taken up once, after its last piece.
void FileFollower::SomethingMoved() {
    if (fileName_.isEmpty()) return;
    // A file replaced by rename drops out of the watch list; take the new one.
    WatchPaths();
    if (enabled_) settle_.start();
}

void FileFollower::Settled() {
    WatchPaths();
    const FileState now = StateOf(fileName_);
    // A file that is gone has no new content yet; it is taken up when it is back.
    if (!now.exists || now == seen_) return;
    seen_ = now;
    emit FileChanged();
}

void FileFollower::WatchPaths() {
    if (fileName_.isEmpty()) return;
    const QString folder = QFileInfo(fileName_).absolutePath();
    if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
    if (!watcher_.files().contains(fileName_) && QFileInfo::exists(fileName_)) watcher_.addPath(fileName_);
}

}  // namespace vivure::viewer
