#pragma once
// The converter's command line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/PrintLayoutOptions.h"

namespace vivure {

struct ConvertOptions {
    int Format = 0;  // save format number; 0 until known; the first of Formats
    // With an output folder: every format for every input, in the order given.
    std::vector<int> Formats;
    bool HtmlTableForm = true;
    bool HtmlJumpTargets = true;
    bool HtmlWithDisciplines = true;
    std::string HtmlBackgroundColour;
    std::string HtmlBackgroundImage;
    // The print layout's choices; its texts and age-class names still as the
    // shell gave them (UTF-8).
    PrintLayoutOptions Print;
    // The certificates: the template file (empty: the built-in one), places
    // from .. to (0: every place), those out of competition too. Their age
    // classes are the print layout's.
    std::string CertificateTemplate;
    int PlaceFrom = 0;
    int PlaceTo = 0;
    bool WithOutOfCompetition = false;
    // The template once read and checked, before the first input (main).
    std::shared_ptr<const std::string> CheckedTemplate;
    // One input and its output, or with an output folder every input into it.
    std::vector<std::string> Inputs;
    std::string Output;
    std::string OutputDir;
    // Keep running and convert an input again whenever it changes.
    bool Watch = false;
    int SettleMilliseconds = 300;
    // How often the pages of a watched web site ask for the next version (0: never).
    int RefreshSeconds = 15;
    // Where the written files are sent; the credentials from the netrc file.
    std::string UploadUrl;
    std::string NetrcFile;
    // Credentials may go in clear over ftp:// and http://.
    bool AllowCleartext = false;
    int StopTimeoutSeconds = 30;
    // The public address of the results web site: QR codes in the print
    // layout and on the site. Checked: an absolute http or https address.
    std::string SiteUrl;
    // The print layout of only the age classes that differ from this result file.
    std::string ChangedSince;
    bool Help = false;
    bool Version = false;
};

struct ParseResult {
    std::optional<ConvertOptions> options;
    std::string error;  // set when options is empty
};

// GNU style: options anywhere, "--name value" or "--name=value", "--" ends them.
ParseResult ParseConvertArguments(const std::vector<std::string>& arguments);
// Save format number of an output file name's extension, or 0.
int FormatOfFileName(const std::string& fileName);
// Save format number of a --format word, or 0.
int FormatOfWord(const std::string& word);
const char* FormatWord(int format);
// The extension a file of the format gets in an output folder (".xlsx").
const char* FormatExtension(int format);
// INPUT's file name without its last extension, then the format's extension, in
// folder; "<unbenannt>" is written as "unbenannt".
std::string OutputFileIn(const std::string& folder, const std::string& input, int format);
std::string UsageText();
// The line a wrong call ends with, in place of the whole help.
const char* HelpHint();
// The page colours --background-colour knows, as one line.
std::string BackgroundColourList();
// "TOP,RIGHT,BOTTOM,LEFT" or with ",HEADER,FOOTER" behind: millimetres.
bool ParsePrintMargins(const std::string& text, PrintMargins& margins);
// "1-3" or "2": places from 1 up to 9999, from <= to.
bool ParsePlaces(const std::string& text, int& from, int& to);

}  // namespace vivure
