/*
 * Holds the process's message, status and busy hooks together with the current status record, and
 * calls a hook only where one is installed. Both kinds of message hook share one slot, so
 * installing either replaces the other. A plain hook is wrapped to fit the slot and drops the
 * detail.
 */
#include "foundation/Hooks.h"

#include "foundation/Text.h"

namespace vivure {
namespace {
DetailedMessageHook& MessageSlot() {
    static DetailedMessageHook hook;
    return hook;
}
StatusHook& StatusSlot() {
    static StatusHook hook;
    return hook;
}
BusyHook& BusySlot() {
    static BusyHook hook;
    return hook;
}
StatusRecord& Status() {
    static StatusRecord record;
    return record;
}
}  // namespace

void SetMessageHook(MessageHook hook) {
    // An empty hook is not wrapped: the lambda would fill the slot, and ReportMessage would then
    // call an empty function, which throws.
    if (hook)
        MessageSlot() = [hook = std::move(hook)](const std::string& text, const std::string&) { hook(text); };
    else
        MessageSlot() = nullptr;
}
void SetDetailedMessageHook(DetailedMessageHook hook) { MessageSlot() = std::move(hook); }
// Scopes have to end in the reverse order of their making, or an older hook replaces a newer one.
MessageHookScope::MessageHookScope(DetailedMessageHook hook) : previous_(std::move(MessageSlot())) {
    MessageSlot() = std::move(hook);
}
MessageHookScope::~MessageHookScope() { MessageSlot() = std::move(previous_); }

void SetStatusHook(StatusHook hook) { StatusSlot() = std::move(hook); }
void SetBusyHook(BusyHook hook) { BusySlot() = std::move(hook); }

void ReportMessage(const std::string& text) { ReportMessage(text, std::string()); }

void ReportMessage(const std::string& text, const std::string& detail) {
    if (MessageSlot()) MessageSlot()(CutText(text), CutText(detail));
}

void SetStatusText(const std::string& text) {
    Status().text = CutText(text);
    if (StatusSlot()) StatusSlot()(Status());
}

const StatusRecord& CurrentStatus() { return Status(); }

void SetBusy(bool on) {
    if (BusySlot()) BusySlot()(on);
}

}  // namespace vivure
