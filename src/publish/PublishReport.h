#pragma once
// How the publish layer speaks. It composes its lines; the program that runs
// it decides how a file name and a model message stand in a line, and where
// the lines go (the converter: standard error and standard output).
#include <string>

namespace vivure {

class PublishReport {
public:
    virtual ~PublishReport() = default;
    // A file name as it stands in a line.
    virtual std::string Name(const std::string& path) const = 0;
    // A model message (code page 850, lines ended with CR) on one line.
    virtual std::string OneLine(const std::string& message) const = 0;
    // A line about a problem; the program names itself. Also called from the
    // upload thread: each call is one whole line.
    virtual void Problem(const std::string& line) = 0;
    // A model message about a file, with its reason (empty when none), as
    // the plain conversion shows it.
    virtual void FileMessage(const std::string& file, const std::string& message, const std::string& detail) = 0;
    // The line after a publication.
    virtual void Published(const std::string& line) = 0;
};

}  // namespace vivure
