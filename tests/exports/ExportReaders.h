#pragma once
// The exports written to files through the dispatcher, and what the real
// readers (openpyxl, the csv module, jsonschema, LibreOffice) find in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/ExportDispatch.h"
#include "foundation/MemoryStream.h"
#include "model/Competition.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure::test {

using Json = nlohmann::json;

inline const std::string kReadExports = std::string(VIVURE_SOURCE_DIR) + "/tests/exports/read_exports.py";
inline const std::string kSchema = std::string(VIVURE_SOURCE_DIR) + "/docs/vivure-results.schema.json";

// The bytes of one export, through the dispatcher with its preparation.
inline std::vector<uint8_t> ExportBytes(Competition& competition, int format) {
    MemoryStream stream;
    EXPECT_TRUE(WriteFormat(format, competition, stream, {}));
    EXPECT_EQ(stream.GetStatus(), 0);
    return stream.Bytes();
}

inline std::string ExportFile(const TempDir& dir, const std::string& name, Competition& competition, int format) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, ExportBytes(competition, format));
    return path;
}

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What read_exports.py prints for the command; a failure of the reader fails the test.
inline Json ReadWith(const std::string& command, const std::vector<std::string>& files) {
    std::string line = std::string(kSystemPython) + " " + ShellQuoted(kReadExports) + " " + command;
    for (const auto& f : files) line += " " + ShellQuoted(f);
    const CommandResult result = RunCommand(line);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    if (result.exitCode != 0) return Json::object();
    return Json::parse(result.output, nullptr, false);
}

inline bool HasLibreOffice() { return HasProgram("soffice"); }

// LibreOffice headless with a profile of its own (German, so that numbers
// show as a German user sees them), converting the files into outDir.
inline CommandResult RunLibreOffice(const TempDir& dir, const std::string& arguments) {
    const std::string profile = dir.File("lo-profile");
    std::filesystem::create_directories(profile + "/user");
    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
        "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
        "<value>de-DE</value></prop></item>\n"
        "</oor:items>\n";
    WriteFileBytes(profile + "/user/registrymodifications.xcu", std::vector<uint8_t>(settings.begin(), settings.end()));
    return RunCommand("cd " + ShellQuoted(dir.Path().string()) + " && HOME=" + ShellQuoted(dir.Path().string()) +
                      " soffice -env:UserInstallation=file://" + profile + " --headless --norestore " + arguments);
}

}  // namespace vivure::test
