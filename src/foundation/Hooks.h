#pragma once
// The model's only ways to reach whatever surrounds it: the message hook
// (problems for the user), the status record with its hook, and the busy
// indicator around loads and saves.
#include <functional>
#include <string>

namespace vivure {

using MessageHook = std::function<void(const std::string& text)>;
using BusyHook = std::function<void(bool on)>;

struct StatusRecord {
    std::string text;
};
using StatusHook = std::function<void(const StatusRecord& status)>;

// Installing an empty function restores the default, which does nothing.
void SetMessageHook(MessageHook hook);
void SetStatusHook(StatusHook hook);
void SetBusyHook(BusyHook hook);

// Cuts the text to 255 characters and hands it to the message hook.
void ReportMessage(const std::string& text);
void SetStatusText(const std::string& text);
const StatusRecord& CurrentStatus();
void SetBusy(bool on);

}  // namespace vivure
