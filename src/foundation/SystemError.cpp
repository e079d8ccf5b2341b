/*
 * Keeps one number per thread, where zero marks the place as free for an error.
 */
#include "foundation/SystemError.h"

namespace vivure {
namespace {
thread_local int lastError = 0;
}  // namespace

void NoteSystemError(int error) {
    if (lastError == 0) lastError = error;
}
int LastSystemError() { return lastError; }
void ClearSystemError() { lastError = 0; }

}  // namespace vivure
