#pragma once
// File names and words of the command line in our messages: as they are
// where they read plainly; where they hold control characters or bytes that
// are no UTF-8, in the shell's quoting with $'...' for those bytes, so that a
// newline in a name cannot forge a message line and the terminal gets only
// UTF-8. 'a'$'\n''b' is the name of a, a newline, b.
#include <string>
#include <string_view>

namespace vivure {

std::string QuotedName(std::string_view name);

}  // namespace vivure
