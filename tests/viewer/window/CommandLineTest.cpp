// The viewer's command line: which words end in help or version, and which
// are left for the file to open.
#include <QTest>

#include "viewer/ViewerTestSupport.h"
#include "viewer/window/CommandLine.h"

using namespace vivure::viewer;
// Feeds lists of command-line words to StartActionOf() and compares the action it chooses. Each
// row holds the words without the program's name; startAction() turns them into standard strings
// first. The declaration here lets Qt Test keep a StartAction in a data column.
Q_DECLARE_METATYPE(StartAction)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void startAction_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StartAction>("action");
        // clang-format off
        QTest::newRow("none")               << QStringList{}                                   << StartAction::Open;
        QTest::newRow("file")               << QStringList{"wk.erg"}                           << StartAction::Open;
        QTest::newRow("help")               << QStringList{"--help"}                           << StartAction::Help;
        QTest::newRow("short help")         << QStringList{"-h"}                               << StartAction::Help;
        QTest::newRow("version")            << QStringList{"--version"}                        << StartAction::Version;
        QTest::newRow("help after file")    << QStringList{"wk.erg", "--help"}                 << StartAction::Help;
        // Both words would match, and the earlier one decides, so the order of the words matters.
        QTest::newRow("first one counts")   << QStringList{"--version", "--help"}              << StartAction::Version;
        QTest::newRow("Qt options")         << QStringList{"-platform", "offscreen", "wk.erg"} << StartAction::Open;
        // After "--" a word is a file name even if it looks like an option; one that comes before
        // it still counts, as the next row shows.
        QTest::newRow("file after --")      << QStringList{"--", "--help"}                     << StartAction::Open;
        QTest::newRow("-- after the option")<< QStringList{"--version", "--"}                  << StartAction::Version;
        // Only whole words count: neither a shortened nor a lengthened option, nor "-help" with a
        // single dash, is taken for one.
        QTest::newRow("no prefix match")    << QStringList{"--hel", "--versions", "-help"}     << StartAction::Open;
        // clang-format on
    }
    void startAction() {
        QFETCH(QStringList, arguments);
        QFETCH(StartAction, action);
        std::vector<std::string> words;
        for (const QString& argument : arguments) words.push_back(argument.toStdString());
        QCOMPARE(StartActionOf(words), action);
    }
};

VIVURE_VIEWER_TEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
