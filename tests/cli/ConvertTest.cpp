/*
 * Runs the built converter as a separate process and judges it from outside: by its exit status,
 * by the exact text on standard error and by the files it leaves. Apart from the interruption
 * test, which forks its own child, the tests go through Convert, which quotes the arguments for
 * the shell, captures both streams in the temporary folder and returns a ConvertRun. Expected
 * messages are put together with Prefixed, and outputs are checked by their bytes or first
 * characters. The statuses expected throughout are 0 for a finished run, even one with warnings
 * about the contents, 1 for a failed load or save, and 2 for a wrong call.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "model/AgeClass.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

struct ConvertRun {
    // Stays -1 when the shell did not exit normally, a value that matches none of the expected 0,
    // 1 and 2.
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text without a NUL. Inside single quotes the shell changes nothing,
// so newlines, double quotes and bytes that are no UTF-8 arrive as they are. An apostrophe has to
// close the quotes, stand escaped and open them again: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs in the folder, so that relative names are the folder's; prefix goes
// before the converter (a limit, another user). The system's texts are the
// plain ones, and a converter that blocks is ended, not waited for.
ConvertRun Convert(const TempDir& dir, const std::vector<std::string>& arguments, const std::string& prefix = "",
                   const std::string& converter = VIVURE_CONVERT) {
    // The prefix is plain shell text and is not quoted, so it may be a command that starts
    // another, like setpriv, or a builtin followed by "&&", like ulimit. LC_ALL=C makes the
    // converter's system errors agree with the std::strerror texts that the tests compare with.
    std::string command = "cd " + Quote(dir.Path().string()) + " && " + prefix + "env LC_ALL=C timeout -s KILL 120 " +
                          Quote(converter);
    for (const auto& a : arguments) command += " " + Quote(a);
    const std::string out = dir.File("stdout.txt");
    const std::string err = dir.File("stderr.txt");
    // The shell opens both files before it starts the converter, under its own user, so the
    // capture works even where the prefix takes away the converter's rights. They lie in the
    // test's folder, and the next run overwrites them.
    command += " >" + Quote(out) + " 2>" + Quote(err);
    ConvertRun run;
    const int raw = std::system(command.c_str());
    // A converter ended by the timeout gives 137 (128 + 9) or -1 here, depending on whether the
    // shell exits or is killed itself. Both fail a test that expects 0, 1 or 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto o = ReadFileBytes(out);
    const auto e = ReadFileBytes(err);
    run.out.assign(o.begin(), o.end());
    run.err.assign(e.begin(), e.end());
    return run;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Must be an absolute path: the tests read the sample from their own working directory, while the
// converter opens it after the change into the temporary folder.
const std::string kSample = std::string(VIVURE_SOURCE_DIR) + "/examples/Bezirksmeisterschaft-1997.erg";

// Every line of the messages as the converter prints it: program, file, text.
std::string Prefixed(const std::string& file, const std::string& lines) {
    // The text has to end in a newline, since the next start is taken from the one found. "A\nB\n"
    // for the file f gives "vivure-convert: f: A\nvivure-convert: f: B\n"; an empty text gives an
    // empty result.
    std::string out;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        out += "vivure-convert: " + file + ": " + lines.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

TEST(Convert, ResultFileToResultFile) {
    TempDir dir;
    // Without --format the extension decides, and its case does not matter: .ERG is taken as erg.
    const ConvertRun run = Convert(dir, {kSample, dir.File("kopie.ERG")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFileBytes(dir.File("kopie.ERG")), ReadFileBytes(kSample)) << "the sample has no exact ties";

    // A second save keeps the first as its backup.
    const ConvertRun again = Convert(dir, {"--format", "erg", kSample, dir.File("kopie.ERG")});
    EXPECT_EQ(again.status, 0);
    // The backup replaces the extension of the output's name: kopie.ERG leaves kopie.BAK.
    EXPECT_TRUE(fs::exists(dir.File("kopie.BAK")));
}

// Two messages in the order they are printed: the loader's finding, then the general failure.
// Where the system has a reason of its own, the tests put it in front of both.
const std::string kUnknownFormat = "Unbekanntes Ergebnisdateiformat.\nFehler beim Laden der Datei.\n";

// Why an input cannot be read comes before the messages that follow from it.
TEST(Convert, FailedLoadsWriteNothing) {
    TempDir dir;
    test::WriteFileBytes(dir.File("text.erg"), {'k', 'e', 'i', 'n', 'e'});
    // 85001 zero bytes are no result file either, yet the expected message speaks of memory and
    // not of the format: the size is judged before the contents.
    std::vector<uint8_t> big(85001, 0);
    test::WriteFileBytes(dir.File("big.erg"), big);
    std::vector<uint8_t> damaged = ReadFileBytes(kSample);
    // The first half keeps the beginning of the file, so the format is still recognised and just
    // the general failure is reported, without the line about an unknown format.
    damaged.resize(damaged.size() / 2);
    test::WriteFileBytes(dir.File("damaged.erg"), damaged);
    fs::create_directory(dir.File("ordner.erg"));
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero below has no
    // end. Both must be refused by their kind before anything is read, or the run would hang until
    // the timeout.
    ASSERT_EQ(::mkfifo(dir.File("fifo.erg").c_str(), 0600), 0);
    struct Case {
        std::string input;
        std::string messages;
    };
    const std::vector<Case> cases = {
        {dir.File("missing.erg"), "Datei nicht gefunden\n" + kUnknownFormat},
        {dir.File("ordner.erg"), "ist ein Ordner\n" + kUnknownFormat},
        {dir.File("fifo.erg"), "keine regul\xC3\xA4re Datei\n" + kUnknownFormat},
        {"/dev/zero", "keine regul\xC3\xA4re Datei\n" + kUnknownFormat},
        {dir.File("text.erg"), kUnknownFormat},
        {dir.File("big.erg"), "Zu wenig Speicher, um die Datei zu laden.\n"},
        {dir.File("damaged.erg"), "Fehler beim Laden der Datei.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ConvertRun run = Convert(dir, {c.input, dir.File("out.erg")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, Prefixed(c.input, c.messages));
        // The cases share one output name, so a file written by an early case would make the later
        // ones fail too. Look at the first trace that fails.
        EXPECT_FALSE(fs::exists(dir.File("out.erg")));
    }
}

// Also as root, which reads every file: then the converter runs as nobody,
// from a copy that nobody may run.
TEST(Convert, UnreadableInput) {
    TempDir dir;
    test::WriteFileBytes(dir.File("geheim.erg"), ReadFileBytes(kSample));
    // Without any permission bits an ordinary user cannot open the file, not even as its owner.
    // Root can, hence the change of user below.
    fs::permissions(dir.File("geheim.erg"), fs::perms::none);
    std::string prefix;
    std::string converter = VIVURE_CONVERT;
    if (::geteuid() == 0) {
        converter = dir.File("vivure-convert");
        fs::copy_file(VIVURE_CONVERT, converter);
        // The other user has to enter the folder to reach both the converter's copy and the input;
        // without search permission the run would fail before it came to the unreadable file.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        // The supplementary groups are dropped as well, as setpriv would otherwise want to know
        // what to do with those of root when the group changes.
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const ConvertRun run = Convert(dir, {"geheim.erg", "kopie.erg"}, prefix, converter);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Prefixed("geheim.erg", "Keine Berechtigung\n" + kUnknownFormat));
}

TEST(Convert, UnnamedCompetition) {
    TempDir dir;
    // "<unbenannt>" is no file name here but stands for a new competition, so no such file has to
    // exist.
    const ConvertRun run = Convert(dir, {"<unbenannt>", dir.File("neu.erg")});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto bytes = ReadFileBytes(dir.File("neu.erg"));
    // 763 bytes and ten blocks of 2 + 2785 + 7 = 2794 bytes make 28703. It is an ASSERT because
    // the next line reads up to offset 52 and needs the bytes to be there.
    ASSERT_EQ(bytes.size(), 763u + 10 * (2 + 2785 + 7));
    // Offsets 43 to 51 hold the nine letters of the name; the end iterator at 52 is exclusive.
    EXPECT_EQ(std::string(bytes.begin() + 43, bytes.begin() + 52), "Wettkampf");
}

TEST(Convert, MessagesGoToStandardErrorAsUtf8Lines) {
    TempDir dir;
    test::ResultFileDraft draft = test::RichCompetitionDraft(3);
    draft.ageClasses.push_back(draft.ageClasses[0]);  // stored twice
    // A faulty formula in the last age class, evaluated for its one participant.
    auto& last = draft.ageClasses[3];
    last.participants.resize(1);
    uint8_t* discipline1 = last.block.data() + age_class_layout::kDisciplines;
    test::PutInt16(discipline1 + discipline_layout::kKind, scoring_kind::kFormula);
    // The formula lacks its closing bracket. The expected message gives position 5, one past its
    // four characters, and shows the formula in capitals.
    test::PutText(discipline1 + discipline_layout::kFormula, "t*(2");
    test::WriteFileBytes(dir.File("in.erg"), test::BuildResultFile(draft));
    const ConvertRun run = Convert(dir, {dir.File("in.erg"), dir.File("out.erg")});
    EXPECT_EQ(run.status, 0);
    // Every line of a message of several lines names the file too.
    const std::string formulaError = Prefixed(dir.File("in.erg"),
                                              "Operator oder schlie\xC3\x9F"
                                              "ende Klammer erwartet.\nPosition: 5\nT*(2\n");
    // Both messages are searched for and not compared as a whole, so the test leaves open their
    // order and what else is printed.
    EXPECT_NE(run.err.find(formulaError), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(
                  Prefixed(dir.File("in.erg"),
                           "Die Altersklasse AK 12w konnte nicht eingef\xC3\xBCgt werden (sie existiert bereits).\n")),
              std::string::npos)
        << run.err;
}

// The escapes are the UTF-8 bytes of the German quotation marks. This is the second line of a
// wrong call, and it carries no file name.
const std::string kHelpHint = "\xE2\x80\x9Evivure-convert --help\xE2\x80\x9C zeigt alle Optionen.\n";

// A wrong call: one line naming the problem, in UTF-8 whatever the call held,
// and one that points to the help.
// A text from the file cannot steer the terminal: its control characters show as "?".
TEST(Convert, MessagesCarryNoControlCharacters) {
    TempDir dir;
    test::ResultFileDraft draft = test::RichCompetitionDraft(1);
    // The name holds ESC and BEL around "]0;x", the form in which terminals accept a new window
    // title. Just these two bytes become "?", one each, and the printable rest stays: "AK?]0;x?
    // 12".
    test::PutText(draft.ageClasses[0].block.data() + age_class_layout::kName, "AK\x1B]0;x\x07 12");
    draft.ageClasses.push_back(draft.ageClasses[0]);  // stored twice
    test::WriteFileBytes(dir.File("in.erg"), test::BuildResultFile(draft));
    const ConvertRun run = Convert(dir, {"in.erg", "out.erg"});
    EXPECT_EQ(run.status, 0);
    // Compared as a whole: the second copy of the age class brings exactly one line, and the run
    // still ends with 0, as the refused copy does not stop the conversion.
    EXPECT_EQ(run.err, Prefixed("in.erg",
                                "Die Altersklasse AK?]0;x? 12 konnte nicht eingef\xC3\xBCgt werden (sie "
                                "existiert bereits).\n"));
}

TEST(Convert, UsageErrors) {
    TempDir dir;
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    // Echoed text is quoted the way a shell would accept it: printable parts in '...', other bytes
    // as octal in $'...'. So 0xFF shows as \377 and 0xE4 as \344, while plain text stays unquoted.
    // Long options may be shortened while they are unambiguous: "--vers" is understood as
    // --version, "--no-" fits four options and is refused with their list. For the seconds, 3601
    // is one beyond the range, and "15s" shows that trailing text is not ignored.
    const std::vector<Case> cases = {
        {{}, "EINGABE und AUSGABE erwartet"},
        {{kSample}, "EINGABE und AUSGABE erwartet"},
        {{kSample, "a.txt"}, "Format der Ausgabe unbekannt: a.txt"},
        {{kSample, "a\xFF.txt"}, "Format der Ausgabe unbekannt: 'a'$'\\377''.txt'"},
        {{"--format", "doc", kSample, "a.erg"}, "unbekanntes Format: doc"},
        {{"--format", "d\noc", kSample, "a.erg"}, "unbekanntes Format: 'd'$'\\n''oc'"},
        {{"--bogus", kSample, "a.erg"}, "unbekannte Option: --bogus"},
        {{"--bogus=1", kSample, "a.erg"}, "unbekannte Option: --bogus=1"},
        {{"--b\xE4se", kSample, "a.erg"}, "unbekannte Option: '--b'$'\\344''se'"},
        {{"-\xE4", kSample, "a.erg"}, "unbekannte Option: '-'$'\\344'"},
        {{"-x", kSample, "a.erg"}, "unbekannte Option: -x"},
        {{"--version=1"}, "Option nimmt keinen Wert: --version=1"},
        {{"--html-text=1", kSample, "a.htm"}, "Option nimmt keinen Wert: --html-text=1"},
        {{"--vers=\xFF"}, "Option nimmt keinen Wert: '--vers='$'\\377'"},
        {{"--no-", kSample, "a.htm"},
         "mehrdeutige Option: --no- (--no-jump-targets, --no-disciplines, --no-print-header, --no-footer)"},
        {{kSample, "a.erg", "extra"}, "EINGABE und AUSGABE erwartet"},
        {{kSample, "a.erg", "--format"}, "--format braucht einen Wert"},
        {{"--output-dir", dir.Path().string(), kSample}, "--output-dir braucht --format"},
        {{"--format=erg", "--output-dir", dir.Path().string()}, "mindestens eine EINGABE erwartet"},
        {{"--refresh-seconds", "3601", "--format", "web", kSample, "s"},
         "--refresh-seconds braucht Sekunden von 0 bis 3600"},
        {{"--refresh-seconds=-1", "--format", "web", kSample, "s"},
         "--refresh-seconds braucht Sekunden von 0 bis 3600"},
        {{"--refresh-seconds=15s", "--format", "web", kSample, "s"},
         "--refresh-seconds braucht Sekunden von 0 bis 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const ConvertRun run = Convert(dir, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vivure-convert: " + c.problem + "\n" + kHelpHint);
        // Standard output stays empty on a wrong call, so a script that reads it gets no text of
        // an error.
        EXPECT_EQ(run.out, "");
    }
    // One check after the loop is enough for the cases that name a.erg, since they run in the same
    // folder.
    EXPECT_FALSE(fs::exists(dir.File("a.erg")));
    const ConvertRun help = Convert(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--format"), std::string::npos);
    EXPECT_NE(help.out.find("--output-dir"), std::string::npos);
    const ConvertRun version = Convert(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vivure-convert 1.0\n");
}

// One text for two places: the message about an unknown colour and the help must both contain this
// list, in this order. A new colour has to be added here too.
const std::string kColours = "Voreinstellung, schwarz, wei\xC3\x9F, rot, gr\xC3\xBCn, blau, gelb, magenta, cyan";

// Only the colours of the options list: another name is a wrong call that lists them.
TEST(Convert, BackgroundColoursAreThoseOfTheList) {
    TempDir dir;
    const ConvertRun unknown = Convert(dir, {"--background-colour", "lila", kSample, "a.htm"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "vivure-convert: unbekannte Hintergrundfarbe: lila (bekannt: " + kColours + ")\n" + kHelpHint);
    EXPECT_FALSE(fs::exists(dir.File("a.htm")));
    EXPECT_NE(Convert(dir, {"--help"}).out.find(kColours), std::string::npos);

    // The name is found regardless of its case. ASSERT, because the next line reads the file that
    // this run has to write.
    ASSERT_EQ(Convert(dir, {"--background-colour=Blau", kSample, "blau.htm"}).status, 0);
    EXPECT_NE(Text(ReadFileBytes(dir.File("blau.htm"))).find("<BODY BGCOLOR=\"#0000ff\""), std::string::npos);
    ASSERT_EQ(Convert(dir, {"--background-colour=", kSample, "keine.htm"}).status, 0) << "empty: none chosen";
    EXPECT_EQ(Text(ReadFileBytes(dir.File("keine.htm"))).find("<BODY"), std::string::npos);
}

TEST(Convert, HtmlOptionsReachTheExport) {
    TempDir dir;
    // The run without options gives the comparison for the next one: the line about the age
    // classes is present here and must be gone with --no-jump-targets. Without this half, its
    // absence would prove nothing.
    ASSERT_EQ(Convert(dir, {kSample, dir.File("tabelle.htm")}).status, 0);
    const std::string table = Text(ReadFileBytes(dir.File("tabelle.htm")));
    EXPECT_NE(table.find("<TABLE BORDER>"), std::string::npos);
    EXPECT_NE(table.find("Zu den Ergebnissen der einzelnen Altersklassen: <BR>"), std::string::npos);
    EXPECT_NE(table.find("<TH>Zeit1 "), std::string::npos);
    EXPECT_EQ(table.find("<BODY"), std::string::npos) << "no colour, no image: no opening body tag";

    // The image's name contains double quotes, which must reach the attribute as &quot; or they
    // would end it early. With both a colour and an image the export writes two opening body tags,
    // and both are looked for below.
    const ConvertRun run = Convert(
        dir, {"--html-text", "--no-jump-targets", "--no-disciplines", "--background-colour", "blau",
              "--background-image", "wasser \"blau\".gif", kSample, dir.File("text.HTML")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = Text(ReadFileBytes(dir.File("text.HTML")));
    EXPECT_NE(text.find("</A></B><PRE>"), std::string::npos);
    EXPECT_EQ(text.find("Zu den Ergebnissen"), std::string::npos);
    EXPECT_EQ(text.find(" Zeit 1 "), std::string::npos);
    EXPECT_NE(text.find("<BODY BGCOLOR=\"#0000ff\" TEXT=\"#ffffff\""), std::string::npos);
    EXPECT_NE(text.find("<BODY BACKGROUND=\"wasser &quot;blau&quot;.gif\">\r\n"), std::string::npos);

    // The colour names with umlauts arrive from the UTF-8 shell.
    ASSERT_EQ(Convert(dir, {"--background-colour", "gr\xC3\xBCn", kSample, dir.File("gruen.htm")}).status, 0);
    EXPECT_NE(Text(ReadFileBytes(dir.File("gruen.htm"))).find("<BODY BGCOLOR=\"#008000\""), std::string::npos);
}

TEST(Convert, PdfCarriesTheDocumentInformation) {
    TempDir dir;
    // The output has no extension, so only --format can decide, and it takes its value in capitals
    // too.
    ASSERT_EQ(Convert(dir, {"--format", "PDF", kSample, dir.File("bericht")}).status, 0);
    const std::string pdf = Text(ReadFileBytes(dir.File("bericht")));
    // rfind with position 0 tries just the very beginning, which makes it a "starts with" test.
    EXPECT_EQ(pdf.rfind("%PDF-1.2\n", 0), 0u);
    EXPECT_NE(pdf.find("/Title(SEWA Rettungssport)/Author(Konrad Feldmeyer)/Creator(LX Dateibetrachter)"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Subject(Bezirksmeisterschaften im Rettungsschwimmen 1997)>>"), std::string::npos);
}

// A failed save names the system's reason before the message.
TEST(Convert, SaveFailureExitsWithOne) {
    TempDir dir;
    // The folder of a plain output name is not created, unlike the one given with --output-dir, so
    // the system answers ENOENT.
    const ConvertRun run = Convert(dir, {kSample, dir.File("kein/ordner.erg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Prefixed(dir.File("kein/ordner.erg"),
                                std::string(std::strerror(ENOENT)) + "\nFehler beim Speichern der Datei.\n"));

    // A full disk, as a file size limit of 1024 bytes.
    const ConvertRun full = Convert(dir, {kSample, "gross.pdf"}, "ulimit -f 2 && ");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              Prefixed("gross.pdf", std::string(std::strerror(EFBIG)) + "\nFehler beim Speichern der Datei.\n"));
    // The part that did fit must not stay behind under the output's name.
    EXPECT_FALSE(fs::exists(dir.File("gross.pdf")));

    // A FIFO in the output's place is not waited for, and stays.
    ASSERT_EQ(::mkfifo(dir.File("fifo.pdf").c_str(), 0600), 0);
    const ConvertRun fifo = Convert(dir, {kSample, "fifo.pdf"});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_EQ(fifo.err, Prefixed("fifo.pdf", "keine regul\xC3\xA4re Datei\nFehler beim Speichern der Datei.\n"));
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo.pdf")));
}

// Gives fewer characters when the file is shorter than the length asked for, so a short or empty
// output fails the comparison instead of being read beyond its end.
std::string Start(const std::string& file, std::size_t length) {
    const auto bytes = ReadFileBytes(file);
    return std::string(bytes.begin(), bytes.begin() + static_cast<long>(std::min(length, bytes.size())));
}

// GNU forms: "--format=pdf" and "--format pdf", options after the files,
// "--" before a name that begins with "-"; the format from the extension.
TEST(Convert, OptionsAndFormats) {
    TempDir dir;
    fs::copy_file(kSample, dir.File("-probe.erg"));
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string start;
    };
    // "PK\x03\x04" opens a ZIP archive, which an XLSX file is. The CSV begins with the UTF-8 byte
    // order mark, and its literal is split because the "A" that follows would count as a hex
    // digit. For h.erg the option wins over the extension. The web format takes its output name as
    // a folder and puts index.html into it.
    const std::vector<Case> cases = {
        {{"--format=pdf", kSample, "a"}, "a", "%PDF"},
        {{kSample, "b", "--format", "PDF"}, "b", "%PDF"},
        {{"--format", "htm", kSample, "c.txt"}, "c.txt", "<HTML>"},
        {{"--format=html", kSample, "d"}, "d", "<HTML>"},
        {{kSample, "e.xlsx"}, "e.xlsx", "PK\x03\x04"},
        {{kSample, "f.CSV"},
         "f.CSV",
         "\xEF\xBB\xBF"
         "Altersklasse,"},
        {{kSample, "g.json"}, "g.json", "{\"format\":\"vivure-results\""},
        {{"--format", "xlsx", kSample, "h.erg"}, "h.erg", "PK\x03\x04"},
        {{"--format=json", "--", "-probe.erg", "-i.json"}, "-i.json", "{"},
        {{"--format", "web", kSample, "seite"}, "seite/index.html", "<!DOCTYPE html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const ConvertRun run = Convert(dir, c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Start(dir.File(c.output), c.start.size()), c.start);
    }
    // Without "--" the name is taken for an option.
    const ConvertRun option = Convert(dir, {"--format=json", "-probe.erg", "j.json"});
    // The letters after a single "-" are read as short options, so the message names just the
    // first one, -p.
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("vivure-convert: unbekannte Option: -p"), std::string::npos) << option.err;
}

// Many inputs into a folder: each under its own name; one that fails is
// reported and the others are still written.
TEST(Convert, ManyFilesIntoAFolder) {
    TempDir dir;
    fs::create_directories(dir.File("ein/zwei"));
    fs::create_directory(dir.File("aus"));
    fs::copy_file(kSample, dir.File("ein/bezirk.erg"));
    // The dot inside the name checks that only the last extension is replaced: team.1997.erg
    // becomes team.1997.xlsx, not team.xlsx.
    fs::copy_file(std::string(VIVURE_SOURCE_DIR) + "/examples/Mannschaftswettbewerb-1997.erg",
                  dir.File("ein/team.1997.erg"));
    test::WriteFileBytes(dir.File("ein/kaputt.erg"), {'k', 'e', 'i', 'n'});
    // Same base name in another folder and with another case of the extension. Neither tells the
    // outputs apart, as both would be aus/bezirk.xlsx.
    fs::copy_file(kSample, dir.File("ein/zwei/bezirk.ERG"));

    // Two inputs of one base name would share their output: a wrong call, found before anything is written.
    const ConvertRun shared = Convert(
        dir, {"--format", "xlsx", "--output-dir", "aus", "ein/bezirk.erg", "ein/team.1997.erg", "ein/zwei/bezirk.ERG"});
    EXPECT_EQ(shared.status, 2);
    EXPECT_EQ(shared.err,
              Prefixed("ein/zwei/bezirk.ERG", "aus/bezirk.xlsx wäre auch die Ausgabe von ein/bezirk.erg\n"));
    EXPECT_TRUE(fs::is_empty(dir.File("aus")));

    const ConvertRun run = Convert(
        dir, {"--format", "xlsx", "--output-dir", "aus", "ein/bezirk.erg", "ein/kaputt.erg", "ein/team.1997.erg"});
    // One failed input is enough for status 1, although the two others are written.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Prefixed("ein/kaputt.erg", kUnknownFormat));
    EXPECT_EQ(Start(dir.File("aus/bezirk.xlsx"), 2), "PK");
    EXPECT_EQ(Start(dir.File("aus/team.1997.xlsx"), 2), "PK");
    EXPECT_FALSE(fs::exists(dir.File("aus/kaputt.xlsx")));
    // Exactly the two good outputs: the count would also show a temporary file left behind, which
    // the checks by name cannot.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("aus")), fs::directory_iterator()), 2);

    const ConvertRun again = Convert(dir, {"--output-dir=aus", "--format=pdf", "ein/bezirk.erg", "ein/team.1997.erg"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(Start(dir.File("aus/team.1997.pdf"), 4), "%PDF");

    // The web site of every input is a folder of its base name.
    const ConvertRun web = Convert(dir,
                                   {"--format", "web", "--output-dir", "aus", "ein/bezirk.erg", "ein/team.1997.erg"});
    EXPECT_EQ(web.status, 0) << web.err;
    EXPECT_EQ(Start(dir.File("aus/bezirk/index.html"), 15), "<!DOCTYPE html>");
    EXPECT_EQ(Start(dir.File("aus/team.1997/index.html"), 15), "<!DOCTYPE html>");

    // A folder where an output should go: that save fails, the other is written.
    fs::create_directory(dir.File("aus/bezirk.csv"));
    const ConvertRun saveFails = Convert(
        dir, {"--format=csv", "--output-dir", "aus", "ein/bezirk.erg", "ein/team.1997.erg"});
    EXPECT_EQ(saveFails.status, 1);
    EXPECT_EQ(saveFails.err, Prefixed("aus/bezirk.csv", "ist ein Ordner\nFehler beim Speichern der Datei.\n"));
    EXPECT_EQ(Start(dir.File("aus/team.1997.csv"), 3), "\xEF\xBB\xBF");

    // A FIFO among the inputs fails at once; the inputs after it are converted.
    ASSERT_EQ(::mkfifo(dir.File("ein/fifo.erg").c_str(), 0600), 0);
    const ConvertRun fifo = Convert(dir, {"--format=json", "--output-dir", "aus", "ein/fifo.erg", "ein/bezirk.erg"});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_EQ(fifo.err, Prefixed("ein/fifo.erg", "keine regul\xC3\xA4re Datei\n" + kUnknownFormat));
    EXPECT_EQ(Start(dir.File("aus/bezirk.json"), 1), "{");
    EXPECT_FALSE(fs::exists(dir.File("aus/fifo.json")));

    // An existing file given as the output folder counts as a wrong call, status 2. A folder that
    // cannot be created is a failure of the run, status 1, as the next test shows.
    const ConvertRun noFolder = Convert(dir, {"--format=csv", "--output-dir", "ein/bezirk.erg", "ein/team.1997.erg"});
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_EQ(noFolder.err, "vivure-convert: ein/bezirk.erg: kein Ordner\n");
}

// A missing output folder is made, with its parents; the new competition is
// written as "unbenannt".
TEST(Convert, OutputFolderIsMadeWhereItIsMissing) {
    TempDir dir;
    const ConvertRun run = Convert(dir, {"--format=erg", "--output-dir", "neu/tiefer", "<unbenannt>", kSample});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFileBytes(dir.File("neu/tiefer/Bezirksmeisterschaft-1997.erg")), ReadFileBytes(kSample));
    EXPECT_EQ(Start(dir.File("neu/tiefer/unbenannt.erg"), 10), "Ergebnisda");

    // Below a file no folder can be made, not even by root.
    test::WriteFileBytes(dir.File("datei"), {'x'});
    // ENOTDIR comes from the path itself and not from permissions, so the result is the same for
    // every user.
    const ConvertRun refused = Convert(dir, {"--format=erg", "--output-dir", "datei/neu", kSample});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "vivure-convert: datei/neu: Ordner kann nicht angelegt werden: " +
                               std::string(std::strerror(ENOTDIR)) + "\n");
}

// A name that holds a control character or no UTF-8 is quoted, so that it
// cannot forge a line of its own.
TEST(Convert, NamesInMessagesAreQuoted) {
    TempDir dir;
    // Printed raw, the part after the newline would look like a message of the converter about
    // b.erg. Quoted, the newline shows as \n and the message stays on its line.
    const ConvertRun run = Convert(dir, {"a\nvivure-convert: b.erg", "out.erg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Prefixed("'a'$'\\n''vivure-convert: b.erg'", "Datei nicht gefunden\n" + kUnknownFormat));
    const ConvertRun latin1 = Convert(dir, {"gr\xFCn.erg", "out.erg"});
    EXPECT_EQ(latin1.err, Prefixed("'gr'$'\\374''n.erg'", "Datei nicht gefunden\n" + kUnknownFormat));
    // Umlauts in valid UTF-8 and apostrophes are no reason to quote: the name appears as it was
    // given.
    const ConvertRun plain = Convert(dir, {"gr\xC3\xBCn 'neu'.erg", "out.erg"});
    EXPECT_EQ(plain.err, Prefixed("gr\xC3\xBCn 'neu'.erg", "Datei nicht gefunden\n" + kUnknownFormat));
}

// In an output folder every format has a name of its own: the print layout
// beside the result report, the site beside both.
TEST(Convert, EveryFormatOfAnOutputFolderHasItsOwnName) {
    TempDir dir;
    fs::copy_file(kSample, dir.File("wk.erg"));
    const ConvertRun run = Convert(dir, {"--format", "web,pdf,print", "--output-dir", "o", "wk.erg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Start(dir.File("o/wk.pdf"), 4), "%PDF");
    EXPECT_EQ(Start(dir.File("o/wk-druck.pdf"), 4), "%PDF");
    // Both begin with %PDF, so their starts cannot tell them apart. Different contents show that
    // the two names do not hold the same document.
    EXPECT_NE(ReadFileBytes(dir.File("o/wk.pdf")), ReadFileBytes(dir.File("o/wk-druck.pdf")));
    EXPECT_TRUE(fs::exists(dir.File("o/wk/index.html")));
}

// A call refused as wrong makes nothing, not even its output folder.
TEST(Convert, AWrongCallCreatesNothing) {
    TempDir dir;
    fs::create_directories(dir.File("a"));
    fs::create_directories(dir.File("b"));
    fs::copy_file(kSample, dir.File("a/wk.erg"));
    fs::copy_file(kSample, dir.File("b/wk.erg"));
    // The first two calls would write two inputs to one wk.pdf, once with and once without
    // --watch. The third names an upload scheme that is not accepted. In the last, "neu/../a"
    // comes down to "a", where the output would be the watched input itself; this must be found
    // without making "neu" in order to resolve the path.
    const std::vector<std::vector<std::string>> calls = {
        {"--format", "pdf", "--output-dir", "neu/tief", "a/wk.erg", "b/wk.erg"},
        {"--watch", "--format", "pdf", "--output-dir", "neu/tief", "a/wk.erg", "b/wk.erg"},
        {"--upload", "gopher://127.0.0.1/", "--format", "pdf", "--output-dir", "neu/tief", "a/wk.erg"},
        {"--watch", "--format", "erg", "--output-dir", "neu/../a", "a/wk.erg"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call[0] + " " + call[1]);
        const ConvertRun run = Convert(dir, call);
        EXPECT_EQ(run.status, 2) << run.err;
        // Looking for "neu" covers "neu/tief" as well, since the inner folder cannot exist without
        // the outer one.
        EXPECT_FALSE(fs::exists(dir.File("neu")));
    }
}

// The temporary files of a folder: ours beside the outputs, the XLSX export's in TMPDIR.
std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".vivure-", 0) == 0 || name.rfind("vivure-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(Convert, AnInterruptedMassConversionLeavesNoTemporaryFileAnywhere) {
    TempDir dir;
    fs::create_directory(dir.File("ein"));
    fs::create_directory(dir.File("aus"));
    fs::create_directory(dir.File("tmp"));
    // Full paths throughout, as the child stays in the test's working directory and does not
    // change into the folder as Convert does.
    std::vector<std::string> arguments = {VIVURE_CONVERT, "--format=xlsx", "--output-dir", dir.File("aus")};
    // Many inputs keep the converter busy long enough for the signal to arrive in the middle of
    // the work. With few, it could finish first, and the WIFSIGNALED check would fail.
    for (int i = 0; i < 400; ++i) {
        const std::string input = dir.File("ein/wk" + std::to_string(i) + ".erg");
        fs::copy_file(kSample, input);
        arguments.push_back(input);
    }
    // Ended while the XLSX export's working file exists, and while a round's contents wait for their sync.
    struct Moment {
        const char* folder;
        std::size_t files;
    };
    // The number is how many temporary files must be visible at once before the signal is sent:
    // one working file in tmp, the first file beside the outputs, then 60 of them together.
    for (const Moment m : {Moment{"tmp", 1}, Moment{"aus", 1}, Moment{"aus", 60}}) {
        SCOPED_TRACE(std::string(m.folder) + " " + std::to_string(m.files));
        // Finished outputs of the round before are removed, so that each round starts with an
        // empty output folder.
        for (const auto& entry : fs::directory_iterator(dir.File("aus"))) fs::remove(entry.path());
        // Forked here and not started through Convert, because the signal must go to the
        // converter's own process; std::system would give no process id.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("TMPDIR", dir.File("tmp").c_str(), 1);
            // execv wants an array of writable pointers that ends with a null. They point into the
            // strings of arguments, which must stay unchanged until the call.
            std::vector<char*> argv;
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::freopen("/dev/null", "w", stderr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // If the files do not appear within 60 seconds, the loop ends and the signal is sent all
        // the same, so the test cannot hang here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (TemporaryFilesIn(dir.File(m.folder)).size() < m.files && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        ::kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The converter has to end by the signal and not by an exit of its own after cleaning up;
        // a shell then reports 128 + 15 = 143. A status of 127 in this message means that the
        // program could not be started.
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended before the signal, status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGTERM) << "the shell's status 143";
        // Outputs that were already complete may stay in this folder, so only temporary names are
        // looked for. The tmp folder must be empty altogether.
        EXPECT_EQ(TemporaryFilesIn(dir.File("aus")), std::vector<std::string>{});
        EXPECT_TRUE(fs::is_empty(dir.File("tmp"))) << "nor the library's scratch files";
    }
}

TEST(Convert, OutputNamesAreNeverCut) {
    TempDir dir;
    // 256 bytes: one more than a name may have; nothing is written under a shorter one.
    const ConvertRun refused = Convert(dir, {kSample, dir.File(std::string(252, 'n') + ".pdf")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Fehler beim Speichern der Datei."), std::string::npos) << refused.err;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_LT(entry.path().filename().string().size(), 20u) << entry.path();

    // 251 + 4 = 255 bytes, the longest name allowed. It must still work, so a temporary file
    // beside it cannot get its name by adding to the output's: that would be too long.
    const std::string longest = dir.File(std::string(251, 'n') + ".pdf");
    const ConvertRun saved = Convert(dir, {kSample, longest});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(fs::exists(longest));
}

}  // namespace
}  // namespace vivure
