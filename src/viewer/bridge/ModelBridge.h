#pragma once
// The room bridge/: the one way between the model and the window layer —
// the model's message hook shown as boxes, the busy indicator, and the
// conversion of model texts (code page 850) to Qt text and back, which every
// other room calls instead of doing it itself.
//
// Between the model and the window layer: the model's messages as
// information boxes, the busy indicator, code page 850 to Qt text and the
// age-class names for the tab row.
#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

// Installs ShowModelMessage and SetBusy as the model's hooks; owner parents
// the message boxes, activityPanel is the panel SetBusy writes.
void InstallModelBridge(QWidget* owner, QLabel* activityPanel);
// Back to the model's silent defaults (the window is going).
void RemoveModelBridge();

// detail: the system's reason behind the message, shown as the box's detailed
// text; within a batch about a file also in the informative text (MessageBatch).
void ShowModelMessage(const std::string& text, const std::string& detail = {});
void SetBusy(bool on);
QString OemToWin(std::string_view text);
// Qt text to a model text: code page 850 ("?" where it has no character), at
// most 255 characters.
std::string WinToOem(const QString& text);
void FillAgeClassNames(const Competition* competition, QStringList& names);

// A message as a box shows it: line breaks of the model's CR and CR LF.
// Box texts are always plain text: model texts come from files.
QString BoxText(QString text);

// An information box of our own (printing, ...), shown like a model message;
// informative: the box's second line, empty for none; detail, when given, as
// its detailed text.
void ShowInformation(const QString& text, const QString& informative = {}, const QString& detail = {});

// The application-wide cursor: none means each widget's own (the arrow).
std::optional<Qt::CursorShape> ApplicationCursor();
void SetApplicationCursor(std::optional<Qt::CursorShape> shape);

// Busy from construction to destruction, also when an exception ends the phase.
class BusyPhase {
public:
    BusyPhase() { SetBusy(true); }
    ~BusyPhase() { SetBusy(false); }
    BusyPhase(const BusyPhase&) = delete;
    BusyPhase& operator=(const BusyPhase&) = delete;
};

// A damaged file can make one load report hundreds of messages. Within a
// batch the first kShownMessages are shown; Finish() then tells in one box
// how many were left out. A batch about a file (subject: its name as the
// user knows it) names it in every box's informative text, followed by the
// message's detail: "wk.erg: Keine Berechtigung".
class MessageBatch {
public:
    static constexpr int kShownMessages = 10;
    explicit MessageBatch(const QString& subject = {});
    ~MessageBatch();
    MessageBatch(const MessageBatch&) = delete;
    MessageBatch& operator=(const MessageBatch&) = delete;
    void Finish();
};

// While it lives, the model's messages are kept instead of shown: a load
// that nobody asked for (the file changed on disk) shows no box.
class CollectedMessages {
public:
    CollectedMessages();
    ~CollectedMessages();
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;
    const QStringList& Texts() const { return texts_; }

private:
    QStringList texts_;
    QStringList* outer_;
};

}  // namespace vivure::viewer
