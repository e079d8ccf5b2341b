// Following the open file: one notice per settled change, for a file
// rewritten in place and for one replaced by rename; none while switched off,
// the missed one when switched on again; a change made before a late watch
// started, once it has.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "viewer/ViewerTestSupport.h"
#include "viewer/following/FileFollower.h"

using vivure::viewer::FileFollower;

namespace {

constexpr int kSettleMs = 80;
// Long enough for the settle time and the notifications before it.
constexpr int kQuietMs = 600;

void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class FileFollowerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        name_ = folder_.filePath(QStringLiteral("wk.erg"));
        WriteFile(name_, "first");
        follower_ = std::make_unique<FileFollower>();
        follower_->SetSettleTime(kSettleMs);
        follower_->Follow(name_);
    }
    void cleanup() { follower_.reset(); }

    void aFileWrittenInPiecesIsOneChange() {
        QSignalSpy changed(follower_.get(), &FileFollower::FileChanged);
        QFile file(name_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int piece = 0; piece < 4; ++piece) {
            file.write("piece ");
            file.flush();
            QTest::qWait(kSettleMs / 4);
        }
        file.close();
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 1);
    }

    void aFileReplacedByRenameIsFollowedAgainAndAgain() {
        QSignalSpy changed(follower_.get(), &FileFollower::FileChanged);
        for (int round = 1; round <= 2; ++round) {
            const QString next = folder_.filePath(QStringLiteral("next.tmp"));
            WriteFile(next, QByteArray("version ") + QByteArray::number(round));
            QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(name_).constData()) == 0);
            QTest::qWait(kQuietMs);
            QCOMPARE(changed.count(), round);
        }
    }

    void aDeletedFileIsTakenUpWhenItIsBack() {
        QSignalSpy changed(follower_.get(), &FileFollower::FileChanged);
        QVERIFY(QFile::remove(name_));
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 0);
        WriteFile(name_, "restored, longer");
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 1);
    }

    void nothingWhileSwitchedOffOrUnchanged() {
        QSignalSpy changed(follower_.get(), &FileFollower::FileChanged);
        follower_->SetEnabled(false);
        WriteFile(name_, "changed while off");
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 0);
        follower_->SetEnabled(true);
        follower_->TakeCurrentStateAsSeen();
        // A touch of the folder alone is no change of the file.
        WriteFile(folder_.filePath(QStringLiteral("other.txt")), "x");
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 0);
    }

    // Switched on again, the follower catches up with what changed while it
    // was off, without waiting for a further change.
    void aChangeWhileSwitchedOffIsTakenUpWhenSwitchedOn() {
        QSignalSpy changed(follower_.get(), &FileFollower::FileChanged);
        follower_->SetEnabled(false);
        WriteFile(name_, "changed while off");
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 0);
        follower_->SetEnabled(true);
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 1);
        // Switching on twice is no second change.
        follower_->SetEnabled(true);
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 1);
    }

    // The start takes the file's state at once and watches only after its
    // first paint: what happened in between is reported once the watch is
    // on, and the watch then works as Follow's.
    void aChangeBeforeTheWatchStartsIsReported_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("notices");
        QTest::newRow("none") << QString() << 0;
        QTest::newRow("rewritten in place") << QStringLiteral("rewrite") << 1;
        QTest::newRow("replaced by rename") << QStringLiteral("rename") << 1;
        QTest::newRow("deleted") << QStringLiteral("delete") << 0;
    }
    void aChangeBeforeTheWatchStartsIsReported() {
        QFETCH(QString, change);
        QFETCH(int, notices);
        FileFollower later;
        later.SetSettleTime(kSettleMs);
        later.FollowLater(name_);
        QSignalSpy changed(&later, &FileFollower::FileChanged);
        if (change == QStringLiteral("rewrite")) WriteFile(name_, "changed before the watch");
        if (change == QStringLiteral("rename")) {
            const QString next = folder_.filePath(QStringLiteral("next.tmp"));
            WriteFile(next, "renamed before the watch");
            QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(name_).constData()) == 0);
        }
        if (change == QStringLiteral("delete")) QVERIFY(QFile::remove(name_));
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 0);
        later.StartWatching();
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), notices);
        // Watched from now on: the next change, or the file back, is one more.
        WriteFile(name_, "changed after the watch started");
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), notices + 1);
    }

    // Switched off before the watch starts, nothing is reported; switched on
    // again, the change is.
    void aChangeBeforeTheWatchWhileSwitchedOffWaitsForSwitchingOn() {
        FileFollower later;
        later.SetSettleTime(kSettleMs);
        later.FollowLater(name_);
        later.SetEnabled(false);
        QSignalSpy changed(&later, &FileFollower::FileChanged);
        WriteFile(name_, "changed before the watch");
        later.StartWatching();
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 0);
        later.SetEnabled(true);
        QTest::qWait(kQuietMs);
        QCOMPARE(changed.count(), 1);
    }

private:
    QTemporaryDir folder_;
    QString name_;
    std::unique_ptr<FileFollower> follower_;
};

VIVURE_VIEWER_TEST_MAIN(FileFollowerTest)
#include "FileFollowerTest.moc"
