#pragma once
// The converter's command line.
#include <optional>
#include <string>
#include <vector>

namespace vivure {

struct ConvertOptions {
    int Format = 0;  // save format number; 0 until known
    bool HtmlTableForm = true;
    bool HtmlJumpTargets = true;
    bool HtmlWithDisciplines = true;
    std::string HtmlBackgroundColour;
    std::string HtmlBackgroundImage;
    std::string Input;
    std::string Output;
    bool Help = false;
    bool Version = false;
};

struct ParseResult {
    std::optional<ConvertOptions> options;
    std::string error;  // set when options is empty
};

ParseResult ParseConvertArguments(const std::vector<std::string>& arguments);
// Save format number of an output file name's extension, or 0.
int FormatOfFileName(const std::string& fileName);
// Save format number of a --format word, or 0.
int FormatOfWord(const std::string& word);
const char* FormatWord(int format);
std::string UsageText();

}  // namespace vivure
