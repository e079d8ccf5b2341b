/*
 * Turns the converter's command line into a set of checked options, or into one German message
 * saying what is wrong with it. Two tables tie format words and file endings to format numbers,
 * and small lookups read them in both directions for the parser and for naming output files. The
 * parser runs getopt_long over a copy of the arguments, checks each value as it arrives and stops
 * at the first bad one. Only after that does it judge the combination of options and sort the
 * remaining words into inputs and output. A format number of 0 means "none" throughout.
 */
#include "cli/ConvertOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <getopt.h>
#include <string_view>

#include "cli/QuotedName.h"
#include "exports/SiteAddress.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/CodePage850.h"
#include "output/HtmlExport.h"

namespace vivure {
namespace {

// Several words may share a number, as html and htm do. Reading a word accepts either, while
// FormatWord answers with the first.
struct FormatName {
    const char* word;
    int format;
};
// The first word of a format is the one it is named by.
constexpr std::array<FormatName, 12> kFormatWords = {{
    {"erg", save_format::kResultFile},
    {"dbf", save_format::kDbf},
    {"xls", save_format::kXls},
    {"html", save_format::kHtml},
    {"htm", save_format::kHtml},
    {"pdf", save_format::kPdf},
    {"xlsx", save_format::kXlsx},
    {"csv", save_format::kCsv},
    {"json", save_format::kJson},
    {"print", save_format::kPrint},
    {"web", save_format::kWeb},
    {"urkunden", save_format::kCertificates},
}};

// An ending that is appended to a base name. FormatOfFileName compares only from the last dot on,
// so the two entries that begin with a hyphen can never match there and serve FormatExtension
// alone.
struct Extension {
    const char* extension;
    int format;
};
// The first extension of a format is the one an output folder gets; the
// print layout's and the certificates' are endings of the base name, never
// extensions, so that each has a name of its own beside the result report.
constexpr std::array<Extension, 11> kExtensions = {{
    {".erg", save_format::kResultFile},
    {".dbf", save_format::kDbf},
    {".xls", save_format::kXls},
    {".htm", save_format::kHtml},
    {".html", save_format::kHtml},
    {".pdf", save_format::kPdf},
    {".xlsx", save_format::kXlsx},
    {".csv", save_format::kCsv},
    {".json", save_format::kJson},
    {"-druck.pdf", save_format::kPrint},  // a .pdf name alone stays the result report
    {"-urkunden.pdf", save_format::kCertificates},
}};

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 are where char is signed. In the plain C locale only A to
// Z change.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What getopt_long returns for each option. Long options start at 1000, above any character, so
// they cannot collide with a short option's letter. Help uses 'h' so that -h and --help reach the
// same case.
enum OptionCode {
    kHelp = 'h',
    kVersion = 1000,
    kFormat,
    kOutputDir,
    kHtmlText,
    kNoJumpTargets,
    kNoDisciplines,
    kBackgroundColour,
    kBackgroundImage,
    kAgeClass,
    kWithDisciplines,
    kWithCompetitionData,
    kNoPrintHeader,
    kPagePerClass,
    kNoFooter,
    kWithBranches,
    kBranchesNewPage,
    kMargins,
    kHeaderText,
    kFooterText,
    kWatch,
    kSettle,
    kRefreshSeconds,
    kUpload,
    kNetrcFile,
    kSiteUrl,
    kChangedSince,
    kTemplate,
    kPlaces,
    kWithAk,
    kStopTimeout,
    kAllowCleartext,
};

// 32 options and the entry of zeros that ends the table for getopt_long. With a null third field
// the code in the fourth is returned instead of being stored. A new option needs an entry here, a
// code above, a case in ParseConvertArguments and a line in UsageText.
constexpr std::array<option, 33> kOptions = {{
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"format", required_argument, nullptr, kFormat},
    {"output-dir", required_argument, nullptr, kOutputDir},
    {"html-text", no_argument, nullptr, kHtmlText},
    {"no-jump-targets", no_argument, nullptr, kNoJumpTargets},
    {"no-disciplines", no_argument, nullptr, kNoDisciplines},
    {"background-colour", required_argument, nullptr, kBackgroundColour},
    {"background-image", required_argument, nullptr, kBackgroundImage},
    {"age-class", required_argument, nullptr, kAgeClass},
    {"with-disciplines", no_argument, nullptr, kWithDisciplines},
    {"with-competition-data", no_argument, nullptr, kWithCompetitionData},
    {"no-print-header", no_argument, nullptr, kNoPrintHeader},
    {"page-per-class", no_argument, nullptr, kPagePerClass},
    {"no-footer", no_argument, nullptr, kNoFooter},
    {"with-branches", no_argument, nullptr, kWithBranches},
    {"branches-new-page", no_argument, nullptr, kBranchesNewPage},
    {"margins", required_argument, nullptr, kMargins},
    {"header-text", required_argument, nullptr, kHeaderText},
    {"footer-text", required_argument, nullptr, kFooterText},
    {"watch", no_argument, nullptr, kWatch},
    {"settle", required_argument, nullptr, kSettle},
    {"refresh-seconds", required_argument, nullptr, kRefreshSeconds},
    {"upload", required_argument, nullptr, kUpload},
    {"netrc-file", required_argument, nullptr, kNetrcFile},
    {"site-url", required_argument, nullptr, kSiteUrl},
    {"changed-since", required_argument, nullptr, kChangedSince},
    {"template", required_argument, nullptr, kTemplate},
    {"places", required_argument, nullptr, kPlaces},
    {"with-ak", no_argument, nullptr, kWithAk},
    {"stop-timeout", required_argument, nullptr, kStopTimeout},
    {"allow-cleartext", no_argument, nullptr, kAllowCleartext},
    {nullptr, 0, nullptr, 0},
}};

// A failed result has no options and a message. A successful one has options and an empty message.
ParseResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

// The page colour's name as the list has it, or empty when it is none of them;
// upper and lower case count alike.
std::string KnownColour(const std::string& value) {
    // The list is held in code page 850 and the command line is taken as UTF-8, so the comparison
    // happens in code page 850 and the hit is converted back.
    const std::string wanted = Lower(Utf8ToCp850(value));
    for (const std::string& name : BackgroundColourNames())
        if (Lower(name) == wanted) return Cp850ToUtf8(name);
    return {};
}

// The long options a word can abbreviate ("--no" stands for two).
std::vector<std::string> OptionsStartingWith(const std::string& word) {
    // Expects a word with its two leading hyphens, since substr throws on anything shorter than
    // two characters. RefusedOption calls this only when getopt_long reported no option code,
    // which means a long option.
    std::string_view name = std::string_view(word).substr(2);
    // Cuts off a value, so "--he=x" is looked up as "he" and finds both --help and --header-text.
    name = name.substr(0, name.find('='));
    std::vector<std::string> matches;
    for (const option& o : kOptions)
        if (o.name != nullptr && std::string_view(o.name).starts_with(name))
            matches.push_back(std::string("--") + o.name);
    return matches;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// The test of the name skips the closing entry of zeros. The letter h counts as a long option's
// code too, because --help returns it.
bool IsLongOptionCode(int code) {
    return std::any_of(kOptions.begin(), kOptions.end(), [code](const option& o) { return o.name && o.val == code; });
}

// What getopt_long refused: a short option's letter (its word may still be
// the one before), a value given to a long option that takes none, or an
// unknown or ambiguous long option, named by its word.
std::string RefusedOption(int optionCode, const std::string& word) {
    // The code is getopt's optopt. An unknown -x arrives as the letter x, which no long option
    // has, so the letter itself is named and not the word it stood in.
    if (optionCode != 0 && !IsLongOptionCode(optionCode))
        return "unbekannte Option: " + QuotedName(std::string("-") + static_cast<char>(optionCode));
    // A known code means the option exists but was given a value, as in --watch=1.
    if (optionCode != 0) return "Option nimmt keinen Wert: " + QuotedName(word);
    // Code 0 is left for long words that getopt_long could not settle. More than one match means
    // an ambiguous abbreviation, and the candidates are listed for the user.
    const std::vector<std::string> matches = OptionsStartingWith(word);
    if (matches.size() > 1) return "mehrdeutige Option: " + QuotedName(word) + " (" + Joined(matches) + ")";
    return "unbekannte Option: " + QuotedName(word);
}

// Ten minutes in milliseconds, then one hour in seconds for each of the other two. WholeNumberOf
// takes at most six digits, so a limit above 999999 could not be reached without changing it as
// well.
constexpr int kLongestSettle = 600000;
constexpr int kLongestRefresh = 3600;
constexpr int kLongestStopTimeout = 3600;

// "html,pdf" or "html": each word once, in the order given; false for an unknown word.
bool AddFormats(const std::string& value, std::vector<int>& formats, std::string& unknown) {
    // Walks from comma to comma. An empty word, as after the comma in "html,", matches no format
    // and is refused like an unknown one. Words read before the bad one stay in formats, which
    // does no harm because the caller then drops its options.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string word = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const int format = FormatOfWord(word);
        if (format == 0) {
            unknown = word;
            return false;
        }
        // Compares numbers and not words, so "htm,html" adds a single format, and so does a format
        // repeated in a second --format.
        if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A whole number from 0 to largest; -1 otherwise.
int WholeNumberOf(const std::string& value, int largest) {
    // Six digits at most keep std::stoi from overflowing. Signs and blanks are refused by the
    // digit test. Failure is -1 because 0 is a valid value, for example to switch refreshing off.
    if (value.empty() || value.size() > 6) return -1;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    const int number = std::stoi(value);
    return number <= largest ? number : -1;
}

// The largest margins the layout takes, in millimetres.
constexpr int kLargestMargin = 60;
// Applies to the fifth and sixth number of --margins, the distances of header and footer.
constexpr int kLargestDistance = 30;

// Takes digits only, three at most. The value is stored before the limit is checked, so 61 against
// a limit of 60 returns false but leaves 61 behind; callers must not use it after a false result.
bool ParseMillimetres(const std::string& text, int largest, int& value) {
    if (text.empty() || text.size() > 3) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return value <= largest;
}

}  // namespace

// Reads "top,right,bottom,left", optionally followed by the header and footer distances. Exactly
// four or six numbers are accepted, and an empty part such as in "10,,10,10" is refused. The
// caller's margins change only when all numbers are good.
bool ParsePrintMargins(const std::string& text, PrintMargins& margins) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4 && parts.size() != 6) return false;
    PrintMargins read;
    // The order of these pointers is the order of the numbers on the command line, and the first
    // four are the ones held to the larger limit below. With four numbers the two distances keep
    // the defaults of PrintMargins.
    int* const fields[] = {&read.Top,  &read.Right,          &read.Bottom,
                           &read.Left, &read.HeaderDistance, &read.FooterDistance};
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ParseMillimetres(parts[i], i < 4 ? kLargestMargin : kLargestDistance, *fields[i])) return false;
    margins = read;
    return true;
}

// Accepts "1-3" or a single place, where "2" means 2 to 2. Places run from 1 to 9999. Refused are
// open ends ("1-", "-3"), a reversed range ("3-1") and a second hyphen, which ends up in the last
// part and fails the digit test. The outputs are written only on success.
bool ParsePlaces(const std::string& text, int& from, int& to) {
    constexpr int kLastPlace = 9999;
    const std::size_t dash = text.find('-');
    // Without a hyphen the position is npos, and substr then returns the whole text.
    const std::string first = text.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
    const auto number = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 4) return false;
        for (const char c : digits)
            if (c < '0' || c > '9') return false;
        value = std::stoi(digits);
        return value >= 1 && value <= kLastPlace;
    };
    int a = 0, b = 0;
    if (!number(first, a) || !number(last, b) || a > b) return false;
    from = a;
    to = b;
    return true;
}

// Upper and lower case count alike. The result 0 means unknown, so no format constant may have
// that value.
int FormatOfWord(const std::string& word) {
    const std::string lower = Lower(word);
    for (const auto& f : kFormatWords)
        if (lower == f.word) return f.format;
    return 0;
}

// The first entry wins, so HTML is called html and not htm. A number without an entry gives "?".
const char* FormatWord(int format) {
    for (const auto& f : kFormatWords)
        if (f.format == format) return f.word;
    return "?";
}

// The first entry wins here as well, so HTML files get .htm. The web format has no entry and gets
// an empty ending, which fits because its output is a folder.
const char* FormatExtension(int format) {
    for (const auto& e : kExtensions)
        if (e.format == format) return e.extension;
    return "";
}

// Looks only behind the last slash, so the dot in "out.v1/result" is not taken for an extension
// and the result is 0. "WK.PDF" is found despite its capitals, and "wk-druck.pdf" counts as the
// plain PDF report.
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

// Joins the folder, the input's name without its last extension and the format's ending:
// "daten/wk.erg" becomes wk.pdf, or wk-druck.pdf for the print layout. The input's own folder is
// dropped, so inputs of the same name from two folders give the same path, which is not checked
// here.
std::string OutputFileIn(const std::string& folder, const std::string& input, int format) {
    // The new competition has no file; "<unbenannt>" is no name for one.
    const std::filesystem::path name = input == kUnnamedDocument ? "unbenannt"
                                                                 : std::filesystem::path(input).filename();
    return (std::filesystem::path(folder) / name.stem()).string() + FormatExtension(format);
}

// Serves both the help text and the message about an unknown colour, so the two show the same
// names. They are converted because both texts are UTF-8.
std::string BackgroundColourList() {
    std::vector<std::string> names;
    for (const std::string& name : BackgroundColourNames()) names.push_back(Cp850ToUtf8(name));
    return Joined(names);
}

const char* HelpHint() { return "„vivure-convert --help“ zeigt alle Optionen."; }

// Written by hand except for the colours, which are inserted at each call. The limits for margins
// and distances are repeated here as plain numbers, so a change of kLargestMargin or
// kLargestDistance must be carried over.
std::string UsageText() {
    return "Aufruf: vivure-convert [OPTIONEN] EINGABE AUSGABE\n"
           "  oder: vivure-convert [OPTIONEN] --format FORMAT[,FORMAT...] --output-dir ORDNER EINGABE...\n"
           "  oder: vivure-convert [OPTIONEN] --watch --format FORMAT... --output-dir ORDNER EINGABE...\n"
           "\n"
           "Liest eine Ergebnisdatei (EINGABE, oder <unbenannt> für einen neuen Wettkampf) und speichert\n"
           "sie als Ergebnisdatei oder exportiert sie (AUSGABE). Das Format kommt aus --format, sonst aus\n"
           "der Endung von AUSGABE: .erg, .dbf, .xls, .htm/.html, .pdf, .xlsx, .csv, .json. Das Format\n"
           "print ist die Drucklayout-PDF mit den Einstellungen des Druckdialogs (nur mit --format).\n"
           "Mit --format web ist AUSGABE ein Ordner: die Ergebnis-Webseite, als Ganzes ersetzt; ein\n"
           "vorhandener Ordner nur, wenn er leer ist oder eine frühere Ergebnis-Webseite hält.\n"
           "Das Format urkunden sind die Urkunden als PDF, eine Seite je Teilnehmer mit Platz (nur mit\n"
           "--format; mit --output-dir als NAME-urkunden.pdf).\n"
           "Mit --output-dir wird jede EINGABE in ORDNER gespeichert, unter ihrem eigenen Namen mit der\n"
           "Endung des Formats (print: Name-druck.pdf, web: als Ordner ORDNER/Name); was misslingt, steht\n"
           "auf der Standardfehlerausgabe, die anderen Dateien werden trotzdem geschrieben. Zwei Ausgaben\n"
           "mit demselben Namen sind ein falscher Aufruf.\n"
           "Eine schon vorhandene AUSGABE bleibt als Sicherung erhalten: wk.erg als wk.BAK, jedes andere\n"
           "Format unter seinem ganzen Namen mit .BAK (wk.pdf als wk.pdf.BAK).\n"
           "\n"
           "  --format=FORMAT           erg, dbf, xls, html (htm), pdf, xlsx, csv, json, print, web oder\n"
           "                            urkunden;\n"
           "                            mit --output-dir auch mehrmals oder als Liste (html,pdf): jedes Format für\n"
           "                            jede EINGABE\n"
           "  --output-dir=ORDNER       alle EINGABEN in diesen Ordner umwandeln (angelegt, wo er fehlt)\n"
           "  --watch                   weiterlaufen und jede EINGABE neu umwandeln, sobald sie sich ändert\n"
           "  --settle=MS               so lange muss eine geänderte EINGABE ruhen (Voreinstellung 300)\n"
           "  --refresh-seconds=N       web mit --watch: so oft fragen die Seiten nach der neuen Fassung\n"
           "                            (Voreinstellung 15, 0: nie)\n"
           "  --upload=ADRESSE          die geschriebenen Dateien hochladen: ftp://, ftps://, sftp://,\n"
           "                            http(s):// (WebDAV) oder file://\n"
           "  --netrc-file=DATEI        Zugangsdaten für --upload aus DATEI statt aus ~/.netrc (nur für den\n"
           "                            Benutzer lesbar)\n"
           "  --allow-cleartext         Zugangsdaten auch unverschlüsselt über ftp:// und http:// senden\n"
           "  --stop-timeout=S          so lange darf die laufende Veröffentlichung nach dem ersten Signal\n"
           "                            dauern (Voreinstellung 30)\n"
           "  --html-text               HTML: Teilnehmer in Textform statt Tabellenform\n"
           "  --no-jump-targets         HTML: keine Sprungziele für Altersklassen\n"
           "  --no-disciplines          HTML: ohne Ergebnisse der Disziplinen\n"
           "  --background-colour=NAME  HTML: Hintergrundfarbe, eine von:\n"
           "                            " +
           BackgroundColourList() +
           "\n"
           "  --background-image=NAME   HTML: Hintergrundbild\n"
           "  --age-class=NAME          print, urkunden: nur diese Altersklasse (mehrfach möglich), sonst alle\n"
           "  --with-disciplines        print: mit Altersklassendaten (Disziplinen)\n"
           "  --with-competition-data   print: mit Wettkampfdaten\n"
           "  --no-print-header         print: ohne Druckkopf\n"
           "  --page-per-class          print: jede Altersklasse auf einer neuen Seite\n"
           "  --no-footer               print: ohne Fußzeile (Datum, Uhrzeit, Seite)\n"
           "  --with-branches           print: mit teilnehmenden Gliederungen\n"
           "  --branches-new-page       print: Gliederungen auf einer neuen Seite\n"
           "  --margins=O,R,U,L[,K,F]   print: Ränder oben, rechts, unten, links in mm (0 bis 60),\n"
           "                            dahinter Abstand von Kopf- und Fußzeile (0 bis 30); 0 = Vorgabe\n"
           "  --header-text=TEXT        print: Text der Kopfzeile\n"
           "  --footer-text=TEXT        print: Text der Fußzeile\n"
           "  --changed-since=ALT.erg   print: nur die Altersklassen, deren Zeilen sich gegenüber ALT.erg\n"
           "                            geändert haben\n"
           "  --site-url=ADRESSE        print, web: QR-Codes mit der öffentlichen Adresse der\n"
           "                            Ergebnis-Webseite (http:// oder https://)\n"
           "  --template=DATEI.svg      urkunden: die Vorlage (SVG mit Platzhaltern wie {Name}), sonst die\n"
           "                            eingebaute (A4)\n"
           "  --places=VON-BIS          urkunden: nur diese Plätze (1-3, oder einer: 1), sonst jeder Platz\n"
           "  --with-ak                 urkunden: auch Teilnehmer außer Konkurrenz (AK)\n"
           "  -h, --help                diese Hilfe\n"
           "  --version                 Programmversion\n"
           "  --                        Ende der Optionen (für Dateinamen, die mit - beginnen)\n"
           "\n"
           "Meldungen nennen die Datei, um die es geht, und zuerst den Grund, wenn das System einen\n"
           "nennt (etwa: Datei nicht gefunden, Keine Berechtigung).\n"
           "\n"
           "Ende-Status: 0 alles gespeichert, 1 Laden oder Speichern misslungen, 2 falscher Aufruf.\n"
           "Mit --watch endet das Programm mit SIGINT, SIGTERM oder SIGHUP nach der laufenden Veröffentlichung:\n"
           "mit 0, wenn die letzte vollständige Fassung in jeder Ausgabe und auf dem Server ist, sonst mit 1\n"
           "nach einer Zeile, die sagt, was fehlt; ein zweites Signal beendet es sofort.\n";
}

// Expects the arguments without the program name. The first bad option or value ends the parse
// with its message, and the combination of options is judged only after the loop. getopt_long
// keeps its state in global variables, so two calls must not run at the same time.
ParseResult ParseConvertArguments(const std::vector<std::string>& arguments) {
    // getopt_long works on a C argument vector of its own, and it reorders it.
    std::vector<std::string> storage = {"vivure-convert"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of storage, which therefore must not grow or change
    // from here on.
    for (std::string& a : storage) argv.push_back(a.data());
    // A C argument vector ends with a null pointer, which argc does not count.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    ConvertOptions options;
    bool formatGiven = false;
    // Our own messages; a leading ":" tells a missing value from an unknown option.
    opterr = 0;
    optind = 0;  // a full restart of the parser, also on a second call
    int code = 0;
    int index = -1;
    while ((code = getopt_long(argc, argv.data(), ":h", kOptions.data(), &index)) != -1) {
        // optarg is null for options without a value. "--upload=" gives an empty string, which the
        // cases below must refuse themselves where they need a value.
        const std::string value = optarg != nullptr ? optarg : "";
        switch (code) {
            case kHelp: options.Help = true; break;
            case kVersion: options.Version = true; break;
            case kFormat: {
                std::string unknown;
                if (!AddFormats(value, options.Formats, unknown))
                    return Failure("unbekanntes Format: " + QuotedName(unknown));
                // Formats collects over several --format options, while Format stays the first one
                // named: "--format html --format pdf" leaves html here.
                options.Format = options.Formats.front();
                formatGiven = true;
                break;
            }
            case kOutputDir:
                // An empty folder has to be refused here, because the checks after the loop read
                // an empty OutputDir as "option not given".
                if (value.empty()) return Failure("--output-dir braucht einen Ordner");
                options.OutputDir = value;
                break;
            case kHtmlText: options.HtmlTableForm = false; break;
            case kNoJumpTargets: options.HtmlJumpTargets = false; break;
            case kNoDisciplines: options.HtmlWithDisciplines = false; break;
            case kBackgroundColour:
                // Empty: no colour chosen, as in the options dialog.
                options.HtmlBackgroundColour = value.empty() ? value : KnownColour(value);
                // KnownColour returns an empty string for an unknown name, so only an empty result
                // from a non-empty value is an error.
                if (!value.empty() && options.HtmlBackgroundColour.empty())
                    return Failure("unbekannte Hintergrundfarbe: " + QuotedName(value) +
                                   " (bekannt: " + BackgroundColourList() + ")");
                break;
            case kBackgroundImage: options.HtmlBackgroundImage = value; break;
            case kAgeClass:
                // The first --age-class switches from all classes to a list, and each further one
                // extends it. Whether such a class exists is not checked here.
                options.Print.AllAgeClasses = false;
                options.Print.AgeClassNames.push_back(value);
                break;
            case kWithDisciplines: options.Print.WithDisciplines = true; break;
            case kWithCompetitionData: options.Print.WithCompetitionData = true; break;
            case kNoPrintHeader: options.Print.WithPrintHeader = false; break;
            case kPagePerClass: options.Print.AgeClassNewPage = true; break;
            case kNoFooter: options.Print.WithFooter = false; break;
            case kWithBranches: options.Print.WithBranches = true; break;
            case kBranchesNewPage: options.Print.BranchesNewPage = true; break;
            case kMargins:
                if (!ParsePrintMargins(value, options.Print.Margins))
                    return Failure("falsche Ränder: " + QuotedName(value));
                break;
            case kHeaderText: options.Print.HeaderText = value; break;
            case kFooterText: options.Print.FooterText = value; break;
            case kWatch: options.Watch = true; break;
            case kSettle:
                // On failure the -1 is stored too, but it never leaves the function, since Failure
                // returns no options.
                options.SettleMilliseconds = WholeNumberOf(value, kLongestSettle);
                if (options.SettleMilliseconds < 0)
                    return Failure("--settle braucht Millisekunden von 0 bis " + std::to_string(kLongestSettle));
                break;
            case kRefreshSeconds:
                options.RefreshSeconds = WholeNumberOf(value, kLongestRefresh);
                if (options.RefreshSeconds < 0)
                    return Failure("--refresh-seconds braucht Sekunden von 0 bis " + std::to_string(kLongestRefresh));
                break;
            case kUpload:
                if (value.empty()) return Failure("--upload braucht eine Adresse");
                options.UploadUrl = value;
                break;
            case kTemplate:
                if (value.empty()) return Failure("--template braucht eine Datei");
                options.CertificateTemplate = value;
                break;
            case kPlaces:
                if (!ParsePlaces(value, options.PlaceFrom, options.PlaceTo))
                    return Failure("falsche Plätze: " + QuotedName(value) + " (etwa 1-3)");
                break;
            case kWithAk: options.WithOutOfCompetition = true; break;
            case kNetrcFile:
                if (value.empty()) return Failure("--netrc-file braucht eine Datei");
                options.NetrcFile = value;
                break;
            case kStopTimeout:
                options.StopTimeoutSeconds = WholeNumberOf(value, kLongestStopTimeout);
                if (options.StopTimeoutSeconds < 0)
                    return Failure("--stop-timeout braucht Sekunden von 0 bis " + std::to_string(kLongestStopTimeout));
                break;
            case kAllowCleartext: options.AllowCleartext = true; break;
            case kSiteUrl:
                // Checked while parsing, so that an unsuitable address is reported before any
                // input is read.
                if (!IsSiteAddress(value))
                    return Failure("--site-url braucht eine absolute http- oder https-Adresse ohne ? und #: " +
                                   QuotedName(value));
                options.SiteUrl = value;
                break;
            case kChangedSince:
                if (value.empty()) return Failure("--changed-since braucht eine Ergebnisdatei");
                options.ChangedSince = value;
                break;
            // optind already points behind the refused word, so the word to name is the one before
            // it.
            case ':': return Failure(QuotedName(argv[static_cast<std::size_t>(optind) - 1]) + " braucht einen Wert");
            default: return Failure(RefusedOption(optopt, argv[static_cast<std::size_t>(optind) - 1]));
        }
        index = -1;
    }
    // Help and version need no files, so they skip the checks below. A bad option on the same
    // command line still wins, because it has already returned from the loop.
    if (options.Help || options.Version) return {options, {}};
    // getopt_long has moved the words that are no options to the end, with optind at the first of
    // them, so "wk.erg --format pdf wk.pdf" leaves wk.erg and wk.pdf. The last element left out is
    // the null pointer.
    const std::vector<std::string> positional(argv.begin() + optind, argv.end() - 1);
    // One layout against one earlier version of its file.
    if (!options.ChangedSince.empty() && (options.Formats != std::vector<int>{save_format::kPrint} ||
                                          !options.OutputDir.empty() || options.Watch || !options.UploadUrl.empty()))
        return Failure("--changed-since nur mit --format print, einer EINGABE und AUSGABE");

    // With an output folder each remaining word is an input and Output stays unset. The format
    // must be named, since there is no output name to read it from.
    if (!options.OutputDir.empty()) {
        if (!formatGiven) return Failure("--output-dir braucht --format");
        if (positional.empty()) return Failure("mindestens eine EINGABE erwartet");
        options.Inputs = positional;
        return {options, {}};
    }
    // Reached only without --output-dir, so --watch is refused at this point whatever else was
    // given.
    if (options.Watch) return Failure("--watch braucht --output-dir");
    if (options.Formats.size() > 1) return Failure("mehrere Formate nur mit --output-dir");
    // Exactly one input and one output. A third word is an error and not a further input.
    if (positional.size() != 2) return Failure("EINGABE und AUSGABE erwartet");
    options.Inputs = {positional[0]};
    options.Output = positional[1];
    // Reads the format from the output's ending, so "wk.xlsx" needs no --format. Print layout, web
    // page and certificates cannot be chosen this way. Format and Formats are set together so that
    // they agree for whoever reads either.
    if (!formatGiven) {
        options.Format = FormatOfFileName(options.Output);
        if (options.Format == 0) return Failure("Format der Ausgabe unbekannt: " + QuotedName(options.Output));
        options.Formats = {options.Format};
    }
    return {options, {}};
}

}  // namespace vivure
