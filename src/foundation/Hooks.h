#pragma once
// The model's only ways to reach whatever surrounds it: the message hook
// (problems for the user), the status record with its hook, and the busy
// indicator around loads and saves.
#include <functional>
#include <string>

namespace vivure {

using MessageHook = std::function<void(const std::string& text)>;
// A message may carry a detail: the system's reason behind it ("Datei nicht
// gefunden", a full disk), a model text like the message; empty when there
// is none. A user who shows it at all shows it apart from the message.
using DetailedMessageHook = std::function<void(const std::string& text, const std::string& detail)>;
using BusyHook = std::function<void(bool on)>;

struct StatusRecord {
    std::string text;
};
using StatusHook = std::function<void(const StatusRecord& status)>;

// Installing an empty function restores the default, which does nothing.
void SetMessageHook(MessageHook hook);
// Takes the message hook's place; the hook of SetMessageHook sees no details.
void SetDetailedMessageHook(DetailedMessageHook hook);
void SetStatusHook(StatusHook hook);
void SetBusyHook(BusyHook hook);

// Installs a message hook for as long as it lives, then puts back the one
// that was there before.
class MessageHookScope {
public:
    explicit MessageHookScope(DetailedMessageHook hook);
    ~MessageHookScope();
    MessageHookScope(const MessageHookScope&) = delete;
    MessageHookScope& operator=(const MessageHookScope&) = delete;

private:
    DetailedMessageHook previous_;
};

// Cuts the text to 255 characters and hands it to the message hook.
void ReportMessage(const std::string& text);
// The same, with the message's detail, also cut to 255 characters.
void ReportMessage(const std::string& text, const std::string& detail);
void SetStatusText(const std::string& text);
const StatusRecord& CurrentStatus();
void SetBusy(bool on);

}  // namespace vivure
