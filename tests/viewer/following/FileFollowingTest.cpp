// The window follows its file: a rewritten file is shown again with the
// reader's age class, cell and scroll position kept; a file caught half
// written keeps the last competition on the screen, without a box; F5 loads
// at once; "Automatisch aktualisieren" switches the following off; a file
// replaced before the first paint is shown after it.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/grid/AgeClassTableModel.h"
#include "viewer/window/LXVMain.h"

using vivure::test::AgeClassSpec;
using vivure::test::DialogScript;
using vivure::test::MakeCompetition;
using vivure::test::TempDir;
using vivure::viewer::TMainForm;

namespace {

constexpr int kSettleMs = 60;
constexpr int kWaitMs = 5000;

QString StatusLine(const TMainForm& window) { return window.findChild<QLabel*>(QStringLiteral("StatusLine"))->text(); }

QString CurrentTab(const TMainForm& window) { return window.AgeTabs()->tabText(window.AgeTabs()->currentIndex()); }

// As the program that keeps the results does it: a new file, renamed over the old.
void ReplaceFile(const std::string& path, const std::vector<AgeClassSpec>& ageClasses) {
    const std::string next = path + ".neu";
    vivure::test::WriteResultFile(next, *MakeCompetition(0, ageClasses));
    std::filesystem::rename(next, path);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<AgeClassSpec> kFirst = {{"AK 12w", 1985, 1985, 1, 2, 30}, {"AK 12m", 1985, 1985, 0, 2, 40}};
// One age class more in front: the reader's age class moves one tab on.
const std::vector<AgeClassSpec> kSecond = {
    {"AK 10w", 1987, 1987, 1, 1, 3}, {"AK 12w", 1985, 1985, 1, 2, 31}, {"AK 12m", 1985, 1985, 0, 2, 41}};

}  // namespace

class FileFollowingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        path_ = folder_.File("wk.erg");
        vivure::test::WriteResultFile(path_, *MakeCompetition(0, kFirst));
        window_ = std::make_unique<TMainForm>(QStringList{QString::fromStdString(path_)});
        window_->Follower().SetSettleTime(kSettleMs);
        window_->resize(400, 300);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The reader looks at AK 12m, row 25, column 4, scrolled down.
        window_->AgeTabs()->setCurrentIndex(1);
        auto* grid = window_->Grid();
        grid->setCurrentIndex(grid->model()->index(24, 3));
        grid->scrollTo(grid->currentIndex());
        scroll_ = grid->verticalScrollBar()->value();
        QVERIFY(scroll_ > 0);
    }
    void cleanup() { window_.reset(); }

    void aReplacedFileIsShownWithTheReadersPlaceKept() {
        DialogScript script;
        ReplaceFile(path_, kSecond);
        QTRY_VERIFY_WITH_TIMEOUT(StatusLine(*window_).startsWith(QStringLiteral("aktualisiert ")), kWaitMs);
        QVERIFY(QRegularExpression(QStringLiteral("^aktualisiert \\d\\d:\\d\\d:\\d\\d$"))
                    .match(StatusLine(*window_))
                    .hasMatch());
        QCOMPARE(window_->AgeTabs()->count(), 3);
        QCOMPARE(CurrentTab(*window_), QStringLiteral("AK 12m"));
        QCOMPARE(window_->Grid()->model()->rowCount(), 42);
        QCOMPARE(window_->Grid()->currentIndex().row(), 24);
        QCOMPARE(window_->Grid()->currentIndex().column(), 3);
        QCOMPARE(window_->Grid()->verticalScrollBar()->value(), scroll_);
        QVERIFY(script.Shown().empty());
    }

    void aHalfWrittenFileKeepsTheLastCompetitionWithoutABox() {
        DialogScript script;
        const std::string whole = Bytes(path_);
        {
            std::ofstream out(path_, std::ios::binary | std::ios::trunc);
            out.write(whole.data(), static_cast<std::streamsize>(whole.size() / 2));
        }
        QTRY_VERIFY_WITH_TIMEOUT(StatusLine(*window_).startsWith(QStringLiteral("nicht aktualisiert ")), kWaitMs);
        QVERIFY(script.Shown().empty());
        QCOMPARE(window_->AgeTabs()->count(), 2);
        QCOMPARE(CurrentTab(*window_), QStringLiteral("AK 12m"));
        QCOMPARE(window_->Grid()->model()->rowCount(), 41);
        // The next change, the file complete again, is taken up.
        ReplaceFile(path_, kSecond);
        QTRY_VERIFY_WITH_TIMEOUT(StatusLine(*window_).startsWith(QStringLiteral("aktualisiert ")), kWaitMs);
        QCOMPARE(window_->AgeTabs()->count(), 3);
    }

    void switchedOffNothingFollowsButF5LoadsAtOnce() {
        DialogScript script;
        auto* follow = window_->findChild<QAction*>(QStringLiteral("FileFollowItem"));
        QVERIFY(follow->isCheckable());
        QVERIFY(follow->isChecked());
        follow->trigger();
        QVERIFY(!follow->isChecked());
        ReplaceFile(path_, kSecond);
        QTest::qWait(10 * kSettleMs);
        QCOMPARE(window_->AgeTabs()->count(), 2);
        QTest::keyClick(window_.get(), Qt::Key_F5);
        QCOMPARE(window_->AgeTabs()->count(), 3);
        QCOMPARE(CurrentTab(*window_), QStringLiteral("AK 12m"));
        QVERIFY(script.Shown().empty());
    }

    // The competition data dialog and the save dialog are lent the
    // competition: a reload waits until they are done.
    void aReloadWaitsWhileADialogHoldsTheCompetition_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("competition data") << false;
        QTest::newRow("save as") << true;
    }
    void aReloadWaitsWhileADialogHoldsTheCompetition() {
        QFETCH(bool, saving);
        DialogScript script;
        const vivure::Competition* shown = window_->Document().GetCompetition();
        bool kept = false;
        script.Then([&](QDialog&) {
            window_->ReloadDocument();
            kept = window_->Document().GetCompetition() == shown;
            return int{QDialog::Rejected};
        });
        if (saving)
            window_->FileSaveAsItemClick();
        else
            window_->FileOptionsItemClick();
        QVERIFY(kept);
        QTRY_VERIFY_WITH_TIMEOUT(window_->Document().GetCompetition() != shown, kWaitMs);
        QCOMPARE(CurrentTab(*window_), QStringLiteral("AK 12m"));
    }

    // The start watches its file only once the window is painted: a file
    // replaced before that is shown all the same, as soon as it is.
    void aFileReplacedBeforeTheFirstPaintIsShown() {
        DialogScript script;
        const std::string path = folder_.File("start.erg");
        vivure::test::WriteResultFile(path, *MakeCompetition(0, kFirst));
        TMainForm window(QStringList{QString::fromStdString(path)});
        window.Follower().SetSettleTime(kSettleMs);
        ReplaceFile(path, kSecond);
        QTest::qWait(10 * kSettleMs);
        QCOMPARE(window.AgeTabs()->count(), 2);
        window.resize(400, 300);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(window.AgeTabs()->count(), 3, kWaitMs);
        QVERIFY(StatusLine(window).startsWith(QStringLiteral("aktualisiert ")));
        QVERIFY(script.Shown().empty());
    }

private:
    TempDir folder_;
    std::string path_;
    std::unique_ptr<TMainForm> window_;
    int scroll_ = 0;
};

VIVURE_VIEWER_TEST_MAIN(FileFollowingTest)
#include "FileFollowingTest.moc"
