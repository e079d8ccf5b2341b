#pragma once
// The error number of the last failed system call of a load or save, kept so
// that the message about the failure can name the system's reason (a full
// disk) and not only that it failed.
namespace vivure {

// Keeps the first error since the last clear: the cause, not what failed
// after it (an undo, a close). Per thread: calls made on another thread
// never mix in. Besides errno values, FileStream::kNotRegularFile and
// kNotSiteFolder.
void NoteSystemError(int error);
// A folder that a site save must not replace: neither empty nor an earlier site.
constexpr int kNotSiteFolder = -2;
// 0 when no call failed since the last clear.
int LastSystemError();
void ClearSystemError();

}  // namespace vivure
