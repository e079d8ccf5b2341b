#pragma once
// The room following/: following the open file on disk — the follower that
// says when it changed and kept still, loading it again, and the reader's
// place that a reload puts back.
//
// Watches the open file and says when it has changed on disk and then kept
// still for the settle time. A file replaced by rename is followed too:
// the folder is watched beside the file.
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace vivure::viewer {

class FileFollower : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultSettleMs = 300;

    explicit FileFollower(QObject* parent = nullptr);

    // An empty name, or a name that is no file, follows nothing.
    void Follow(const QString& fileName);
    // As Follow, but the file's state is only taken now: the watch starts
    // with StartWatching. Watching a folder of many files takes the kernel
    // milliseconds, which a start should not spend before its first paint.
    void FollowLater(const QString& fileName);
    // The watch of FollowLater; a change since then is reported after the
    // settle time, as one seen by the watch.
    void StartWatching();
    // Switched on again, a change made while off is reported after the
    // settle time.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    void SetSettleTime(int milliseconds) { settle_.setInterval(milliseconds); }
    // The state the next comparison starts from: the file as it is now.
    void TakeCurrentStateAsSeen();
    // A reload that had to wait (a dialog holds the competition): FileChanged
    // again after the default settle time, on or off.
    void RetryLater() { retry_.start(); }

signals:
    // The file differs from the state last seen and has been quiet since.
    void FileChanged();

private:
    struct FileState {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        quint64 inode = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState StateOf(const QString& fileName);
    void SomethingMoved();
    void Settled();
    void WatchPaths();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString fileName_;
    FileState seen_;
    bool enabled_ = true;
    QTimer retry_;
};

}  // namespace vivure::viewer
