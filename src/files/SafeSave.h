#pragma once
// Writes a new version of a file so that no failure can break the old one.
#include <functional>
#include <string>

namespace vivure {

class Stream;

// The content goes into a new temporary file in the target's folder. Only
// when every write, the sync and the close succeeded does that file take the
// target's place; an existing target then becomes the backup, in place of
// the earlier backup. A symbolic link as target is itself replaced; the file
// it points to is never written. write returns false when it could not make
// the content. False on any failure: target and backup are then as they
// were and no temporary file is left.
bool SaveFileSafely(const std::string& target, const std::string& backup,
                    const std::function<bool(Stream& stream)>& write);

// The renames a save makes; a test puts a failing one in place to see the
// save undo the steps before it.
using RenameCall = int (*)(const char* from, const char* to);
RenameCall& RenameCallOfSaves();

}  // namespace vivure
