/*
 * Connects the model's message and busy hooks to the window layer and converts texts between code
 * page 850 and Qt. A model message enters ShowModelMessage, which keeps it in a list, counts it
 * against an open batch or shows it in a modal box. The hooks, batches and collectors all work on
 * one shared BridgeState.
 */
#include "viewer/bridge/ModelBridge.h"

#include <utility>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include "foundation/CodePage850.h"
#include "foundation/Hooks.h"
#include "foundation/Text.h"
#include "model/Competition.h"
#include "viewer/dialogs/WindowHooks.h"

namespace vivure::viewer {
namespace {

struct BridgeState {
    // QPointer turns null when the widget is destroyed, so a late message or busy change meets no
    // dangling pointer.
    QPointer<QWidget> owner;
    QPointer<QLabel> activityPanel;
    QStringList* collected = nullptr;  // messages kept instead of shown
    bool batchOpen = false;
    int batchMessages = 0;
    QString batchSubject;  // the file the batch's messages are about
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

void ShowInformationBox(const QString& text, const QString& detail = {}, const QString& informative = {}) {
    // A box can come up in the middle of a busy phase: the arrow shows while it waits for the
    // user, then the earlier cursor returns, or none if none was set.
    const std::optional<Qt::CursorShape> before = ApplicationCursor();
    SetApplicationCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), BoxText(text), QMessageBox::Ok,
                    State().owner.data());
    // Without this Qt would guess the format and could read markup in a text.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (!informative.isEmpty()) box.setInformativeText(informative);
    if (!detail.isEmpty()) box.setDetailedText(detail);
    RunModal(box);
    SetApplicationCursor(before);
}

QString LeftOutText(int count) {
    if (count == 1) return QStringLiteral("1 weitere Meldung wurde nicht angezeigt.");
    return QStringLiteral("%1 weitere Meldungen wurden nicht angezeigt.").arg(count);
}

}  // namespace

QString BoxText(QString text) {
    // The model breaks lines with CR (formula errors) or CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the CR LF pass: the other way round, one CR LF would become two line breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void InstallModelBridge(QWidget* owner, QLabel* activityPanel) {
    State().owner = owner;
    State().activityPanel = activityPanel;
    SetDetailedMessageHook(&ShowModelMessage);
    SetBusyHook(&SetBusy);
}

void RemoveModelBridge() {
    SetMessageHook({});
    SetBusyHook({});
    State().owner = nullptr;
    State().activityPanel = nullptr;
}

void ShowModelMessage(const std::string& text, const std::string& detail) {
    BridgeState& state = State();
    // Collecting comes before the batch, so a kept message is not counted as shown or left out.
    if (state.collected) {
        state.collected->append(BoxText(OemToWin(text)));
        return;
    }
    // The count goes on past the limit because Finish() needs it: of 12 messages 10 are shown and
    // 2 only counted.
    if (state.batchOpen && ++state.batchMessages > MessageBatch::kShownMessages) return;
    const QString reason = BoxText(OemToWin(detail));
    QString subject = state.batchSubject;
    if (!subject.isEmpty() && !reason.isEmpty()) subject += QStringLiteral(": ") + reason;
    ShowInformationBox(OemToWin(text), reason, subject);
}

void ShowInformation(const QString& text, const QString& informative, const QString& detail) {
    ShowInformationBox(text, detail, informative);
}

void SetBusy(bool on) {
    SetApplicationCursor(on ? std::optional<Qt::CursorShape>(Qt::WaitCursor) : std::nullopt);
    if (QLabel* panel = State().activityPanel) {
        panel->setText(on ? QStringLiteral("Warten") : QStringLiteral("Bereit"));
        // The work that follows blocks the event loop.
        panel->repaint();
    }
}

QString OemToWin(std::string_view text) {
    QString converted;
    converted.reserve(static_cast<qsizetype>(text.size()));
    for (const char c : text) {
        // A zero byte ends the text, even when the view is longer.
        if (c == '\0') break;
        converted.append(QChar(static_cast<char16_t>(Cp850ToUnicode(static_cast<uint8_t>(c)))));
    }
    return converted;
}

std::string WinToOem(const QString& text) { return CutText(Utf8ToCp850(text.toStdString())); }

void FillAgeClassNames(const Competition* competition, QStringList& names) {
    if (!competition) return;
    for (int i = 0; i < competition->Count(); ++i) names.append(OemToWin(competition->AgeClassAt(i)->Name()));
}

std::optional<Qt::CursorShape> ApplicationCursor() {
    if (const QCursor* cursor = QGuiApplication::overrideCursor()) return cursor->shape();
    return std::nullopt;
}

void SetApplicationCursor(std::optional<Qt::CursorShape> shape) {
    // The busy indicator does not nest: every call sets the cursor outright.
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (shape) QGuiApplication::setOverrideCursor(QCursor(*shape));
}

// Batches share one state: starting a second restarts the count and replaces the subject of the
// first.
MessageBatch::MessageBatch(const QString& subject) {
    State().batchOpen = true;
    State().batchMessages = 0;
    State().batchSubject = subject;
}

// Without Finish() the batch closes silently, and the number left out is not told.
MessageBatch::~MessageBatch() {
    State().batchOpen = false;
    State().batchMessages = 0;
    State().batchSubject.clear();
}

void MessageBatch::Finish() {
    const int leftOut = State().batchMessages - kShownMessages;
    // The batch is closed before the box opens, so messages that arrive while the box is up are
    // shown as usual and not counted here.
    const QString subject = std::exchange(State().batchSubject, QString());
    State().batchOpen = false;
    State().batchMessages = 0;
    // With fewer than ten messages the difference is negative, and no box appears.
    if (leftOut > 0) ShowInformationBox(LeftOutText(leftOut), {}, subject);
}

// Remembers the collector active before, so that collectors nest: the innermost receives the
// messages and its destructor hands them back to the outer one. They must therefore end in reverse
// order of creation.
CollectedMessages::CollectedMessages() : outer_(std::exchange(State().collected, &texts_)) {}

CollectedMessages::~CollectedMessages() { State().collected = outer_; }

}  // namespace vivure::viewer
