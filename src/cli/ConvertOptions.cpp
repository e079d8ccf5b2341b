#include "cli/ConvertOptions.h"

#include <array>
#include <cctype>

#include "files/ExportDispatch.h"

namespace vivure {
namespace {

struct FormatName {
    const char* word;
    int format;
};
constexpr std::array<FormatName, 5> kFormatWords = {{
    {"erg", save_format::kResultFile},
    {"dbf", save_format::kDbf},
    {"xls", save_format::kXls},
    {"html", save_format::kHtml},
    {"pdf", save_format::kPdf},
}};

struct Extension {
    const char* extension;
    int format;
};
constexpr std::array<Extension, 6> kExtensions = {{
    {".erg", save_format::kResultFile},
    {".dbf", save_format::kDbf},
    {".xls", save_format::kXls},
    {".htm", save_format::kHtml},
    {".html", save_format::kHtml},
    {".pdf", save_format::kPdf},
}};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int FormatOfWord(const std::string& word) {
    const std::string lower = Lower(word);
    for (const auto& f : kFormatWords)
        if (lower == f.word) return f.format;
    return 0;
}

const char* FormatWord(int format) {
    for (const auto& f : kFormatWords)
        if (f.format == format) return f.word;
    return "?";
}

int FormatOfFileName(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::string name = Lower(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return 0;
    const std::string extension = name.substr(dot);
    for (const auto& e : kExtensions)
        if (extension == e.extension) return e.format;
    return 0;
}

std::string UsageText() {
    return "Aufruf: vivure-convert [--format erg|dbf|xls|html|pdf] [--html-text] [--no-jump-targets]\n"
           "                      [--no-disciplines] [--background-colour NAME] [--background-image NAME]\n"
           "                      EINGABE AUSGABE\n"
           "\n"
           "Liest eine Ergebnisdatei (EINGABE, oder <unbenannt> fuer einen neuen Wettkampf) und speichert\n"
           "sie als Ergebnisdatei oder exportiert sie (AUSGABE). Das Format kommt aus --format, sonst aus\n"
           "der Endung von AUSGABE: .erg, .dbf, .xls, .htm/.html, .pdf.\n"
           "\n"
           "  --html-text               HTML: Teilnehmer in Textform statt Tabellenform\n"
           "  --no-jump-targets         HTML: keine Sprungziele fuer Altersklassen\n"
           "  --no-disciplines          HTML: ohne Ergebnisse der Disziplinen\n"
           "  --background-colour NAME  HTML: Hintergrundfarbe\n"
           "  --background-image NAME   HTML: Hintergrundbild\n"
           "  --help                    diese Hilfe\n"
           "  --version                 Programmversion\n";
}

ParseResult ParseConvertArguments(const std::vector<std::string>& arguments) {
    ConvertOptions options;
    std::vector<std::string> positional;
    bool formatGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            options.Help = true;
        } else if (a == "--version") {
            options.Version = true;
        } else if (a == "--format") {
            std::string word;
            if (!value(word)) return {std::nullopt, "--format braucht einen Wert"};
            options.Format = FormatOfWord(word);
            if (options.Format == 0) return {std::nullopt, "unbekanntes Format: " + word};
            formatGiven = true;
        } else if (a == "--html-text") {
            options.HtmlTableForm = false;
        } else if (a == "--no-jump-targets") {
            options.HtmlJumpTargets = false;
        } else if (a == "--no-disciplines") {
            options.HtmlWithDisciplines = false;
        } else if (a == "--background-colour") {
            if (!value(options.HtmlBackgroundColour)) return {std::nullopt, "--background-colour braucht einen Wert"};
        } else if (a == "--background-image") {
            if (!value(options.HtmlBackgroundImage)) return {std::nullopt, "--background-image braucht einen Wert"};
        } else if (a == "--") {
            positional.insert(positional.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              arguments.end());
            break;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return {std::nullopt, "unbekannte Option: " + a};
        } else {
            positional.push_back(a);
        }
    }
    if (options.Help || options.Version) return {options, {}};
    if (positional.size() != 2) return {std::nullopt, "EINGABE und AUSGABE erwartet"};
    options.Input = positional[0];
    options.Output = positional[1];
    if (!formatGiven) {
        options.Format = FormatOfFileName(options.Output);
        if (options.Format == 0) return {std::nullopt, "Format der Ausgabe unbekannt: " + options.Output};
    }
    return {options, {}};
}

}  // namespace vivure
