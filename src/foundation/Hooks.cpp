#include "foundation/Hooks.h"

#include "foundation/Text.h"

namespace vivure {
namespace {
MessageHook& MessageSlot() {
    static MessageHook hook;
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

void SetMessageHook(MessageHook hook) { MessageSlot() = std::move(hook); }
void SetStatusHook(StatusHook hook) { StatusSlot() = std::move(hook); }
void SetBusyHook(BusyHook hook) { BusySlot() = std::move(hook); }

void ReportMessage(const std::string& text) {
    if (MessageSlot()) MessageSlot()(CutText(text));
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
