#pragma once
// Runs the installed third-party readers over files the exports wrote.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>

namespace vivure::test {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool HasProgram(const std::string& name) {
    return RunCommand("command -v " + name + " >/dev/null").exitCode == 0;
}

// Debian's interpreter, which has python3-xlrd and python3-dbfread.
constexpr const char* kSystemPython = "/usr/bin/python3";

inline bool HasPythonModule(const std::string& module) {
    return RunCommand(std::string(kSystemPython) + " -c 'import " + module + "'").exitCode == 0;
}

// Single quotes for the shell; the scripts themselves use double quotes only.
inline CommandResult RunPython(const std::string& script, const std::string& argument) {
    return RunCommand("PYTHONIOENCODING=utf-8 " + std::string(kSystemPython) + " -c '" + script + "' '" + argument +
                      "'");
}

}  // namespace vivure::test
