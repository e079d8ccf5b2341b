#pragma once
// The viewer's own command-line options, read before the application object
// exists: help and version need no display.
#include <string>
#include <vector>

namespace vivure::viewer {

enum class StartAction { Open, Help, Version };

// What the words after the program name ask for. "--" ends the options, so
// that a file with such a name still opens; anything else is left to Qt and
// to the main window, which opens the first word that names a file.
StartAction StartActionOf(const std::vector<std::string>& arguments);

std::string ViewerHelpText();
std::string ViewerVersionText();

}  // namespace vivure::viewer
