// The bridge between model and window layer: messages, busy indicator,
// code page conversion, age-class names.
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "foundation/Hooks.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/WindowHooks.h"

using vivure::ReportMessage;
using namespace vivure::viewer;

// Qt Test calls init() before and cleanup() after a test, for each data row too, so a test starts
// with a fresh label reading "Bereit" and a newly installed bridge.
class ModelBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Assigning deletes the label of the previous test. By then cleanup() has removed the
        // bridge that pointed to it.
        panel_ = std::make_unique<QLabel>(QStringLiteral("Bereit"));
        InstallModelBridge(nullptr, panel_.get());
    }
    void cleanup() {
        RemoveModelBridge();
        // A check that fails in the middle of a busy phase leaves the test at once; this keeps its
        // hourglass out of the next one.
        SetApplicationCursor(std::nullopt);
    }

    void oemToWinConvertsCodePage850_data() {
        QTest::addColumn<QByteArray>("oem");
        QTest::addColumn<QString>("expected");
        // One byte becomes one character, in this order: 81 is ü, 84 ä, 94 ö, E1 ß, 8E Ä, 99 Ö and
        // 9A Ü.
        QTest::newRow("umlauts") << QByteArray("\x81\x84\x94\xE1\x8E\x99\x9A") << QStringLiteral("üäößÄÖÜ");
        QTest::newRow("plain") << QByteArray("AK 13/14w") << QStringLiteral("AK 13/14w");
        // The length of 5 keeps the bytes behind the NUL in the array. Without it QByteArray would
        // itself stop at "ab", and the conversion would not be tested.
        QTest::newRow("stops at NUL") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
        QTest::newRow("box drawing") << QByteArray("\xC9\xCD\xBB") << QStringLiteral("╔═╗");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void oemToWinConvertsCodePage850() {
        QFETCH(QByteArray, oem);
        QFETCH(QString, expected);
        // The view carries the full size, so it is OemToWin that has to stop at the NUL.
        QCOMPARE(OemToWin(std::string_view(oem.constData(), static_cast<std::size_t>(oem.size()))), expected);
    }

    void winToOemIsTheWayBackCutTo255() {
        QCOMPARE(WinToOem(QStringLiteral("weiß")), std::string("wei\xE1"));
        // 300 characters go in and 255 come out, one byte for each x.
        QCOMPARE(WinToOem(QString(300, QLatin1Char('x'))).size(), std::size_t{255});
        // Code page 850 has no euro sign, so a question mark takes its place.
        QCOMPARE(WinToOem(QStringLiteral("€")), std::string("?"));
    }

    void modelMessageIsAnInformationBoxUnderTheArrow() {
        vivure::test::DialogScript script;
        // Busy is set before the message, so the arrow seen during the box must come from the
        // message itself.
        vivure::viewer::SetBusy(true);
        // The literal is split because a hex escape takes in as many hex digits as follow: "\xE1e"
        // would be read as one escape, not as ß and e.
        ReportMessage(
            "Gr\x81\xE1"
            "e");
        QCOMPARE(script.Shown().size(), std::size_t{1});
        const vivure::test::ShownDialog& shown = script.Shown().front();
        QCOMPARE(shown.title, QStringLiteral("Information"));
        QCOMPARE(shown.text, QStringLiteral("Grüße"));
        QCOMPARE(shown.cursor, std::optional<Qt::CursorShape>(Qt::ArrowCursor));
        // The hourglass of the busy phase is back after the box.
        QCOMPARE(ApplicationCursor(), std::optional<Qt::CursorShape>(Qt::WaitCursor));
        vivure::viewer::SetBusy(false);
        QCOMPARE(ApplicationCursor(), std::nullopt);
    }

    void modelMessageBoxIsPlainTextWithLineBreaks() {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        // A hook of its own instead of a DialogScript, because ShownDialog keeps neither the icon
        // nor the text format.
        SetModalHook([&](QDialog& dialog) {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            icon = box.icon();
            format = box.textFormat();
            text = box.text();
            return int(QMessageBox::Ok);
        });
        // Covers both line ends: a lone CR and a CR LF pair each become one line break. The tags
        // must arrive as typed, not as bold text.
        ReportMessage("<b>Fehler</b>\rPosition: 3\r\nT*");
        // Removed before the checks, as a failing QCOMPARE returns and would leave the hook with
        // references to dead locals.
        SetModalHook({});
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(text, QStringLiteral("<b>Fehler</b>\nPosition: 3\nT*"));
    }

    void busyDoesNotNest() {
        vivure::viewer::SetBusy(true);
        QCOMPARE(panel_->text(), QStringLiteral("Warten"));
        QCOMPARE(ApplicationCursor(), std::optional<Qt::CursorShape>(Qt::WaitCursor));
        vivure::viewer::SetBusy(true);
        // One call with false ends the phase although true was set twice: the state is a flag, not
        // a counter.
        vivure::viewer::SetBusy(false);
        QCOMPARE(panel_->text(), QStringLiteral("Bereit"));
        QCOMPARE(ApplicationCursor(), std::nullopt);
        // The model's busy hook reaches the same indicator.
        vivure::SetBusy(true);
        QCOMPARE(panel_->text(), QStringLiteral("Warten"));
        vivure::SetBusy(false);
        QCOMPARE(panel_->text(), QStringLiteral("Bereit"));
    }

    void busyPhaseEndsAlsoOnAnException() {
        try {
            // The guard is destroyed while the exception unwinds the block, so the indicator is
            // already reset when the handler is reached.
            BusyPhase busy;
            throw std::runtime_error("abgebrochen");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(panel_->text(), QStringLiteral("Bereit"));
        QCOMPARE(ApplicationCursor(), std::nullopt);
    }

    void fillAgeClassNamesAppendsInStoredOrder() {
        QStringList names{QStringLiteral("schon da")};
        // A null competition and one without age classes both leave the list as it was; the entry
        // already there must survive the calls.
        FillAgeClassNames(nullptr, names);
        QCOMPARE(names, QStringList{QStringLiteral("schon da")});
        const auto empty = vivure::test::MakeCompetition(0, {});
        FillAgeClassNames(empty.get(), names);
        QCOMPARE(names, QStringList{QStringLiteral("schon da")});
        // "Offene AK (m)" is given first but expected last, so the names follow the order the
        // competition keeps, not that of the specs.
        const auto competition = vivure::test::MakeCompetition(
            0, {{"Offene AK (m)", 1900, 1980}, {"AK 12w", 1985, 1985, 1}, {"AK 12 K\x94pfe", 1985, 1985}});
        FillAgeClassNames(competition.get(), names);
        QCOMPARE(names, (QStringList{QStringLiteral("schon da"), QStringLiteral("AK 12w"),
                                     QStringLiteral("AK 12 Köpfe"), QStringLiteral("Offene AK (m)")}));
    }

    // Ten messages fit without a summary. With eleven, ten boxes and the summary make 11, in the
    // singular for the one left out; with 824 it is again 11 boxes, and the summary names 824 - 10
    // = 814.
    void aBatchShowsTenMessagesThenTellsHowManyWereLeftOut_data() {
        QTest::addColumn<int>("reported");
        QTest::addColumn<QStringList>("lastBoxes");
        QTest::addColumn<int>("boxes");
        QTest::newRow("ten") << 10 << QStringList{QStringLiteral("Meldung 10")} << 10;
        QTest::newRow("eleven") << 11
                                << QStringList{QStringLiteral("Meldung 10"),
                                               QStringLiteral("1 weitere Meldung wurde nicht angezeigt.")}
                                << 11;
        QTest::newRow("824") << 824
                             << QStringList{QStringLiteral("Meldung 10"),
                                            QStringLiteral("814 weitere Meldungen wurden nicht angezeigt.")}
                             << 11;
    }
    void aBatchShowsTenMessagesThenTellsHowManyWereLeftOut() {
        QFETCH(int, reported);
        QFETCH(QStringList, lastBoxes);
        QFETCH(int, boxes);
        vivure::test::DialogScript script;
        {
            // The block ends the batch's life before the message "danach" is reported.
            MessageBatch batch;
            for (int i = 1; i <= reported; ++i) ReportMessage("Meldung " + std::to_string(i));
            batch.Finish();
        }
        const QStringList texts = script.MessageTexts();
        QCOMPARE(texts.size(), boxes);
        QCOMPARE(texts.first(), QStringLiteral("Meldung 1"));
        // Compares the tail: for eleven messages mid(11 - 2) starts at index 9, which holds
        // "Meldung 10", followed by the summary.
        QCOMPARE(texts.mid(texts.size() - lastBoxes.size()), lastBoxes);
        // Outside a batch every message is shown again.
        ReportMessage("danach");
        QCOMPARE(script.MessageTexts().last(), QStringLiteral("danach"));
    }

private:
    // Owned here, since the bridge is handed a plain pointer; the label has to outlive
    // RemoveModelBridge().
    std::unique_ptr<QLabel> panel_;
};

// The macro's main() creates the private configuration folder before the application object, so
// the application already starts with the redirected settings.
VIVURE_VIEWER_TEST_MAIN(ModelBridgeTest)
#include "ModelBridgeTest.moc"
