/*
 * Turns a template file into a checked SVG text, or into a German message that says why it cannot
 * be used. ReadCertificateTemplate loads the bytes and finds the folder, then
 * CheckCertificateTemplate parses them, embeds the references and checks placeholders, text fields
 * and page size. The first failure ends the chain. The resulting text is written from the document
 * after embedding, so it differs from the file's own bytes.
 */
#include "exports/CertificateTemplate.h"

#include <filesystem>

#include "exports/CertificateFields.h"
#include "exports/CertificatePlaceholders.h"
#include "exports/TemplateReferences.h"
#include "foundation/CodePage850.h"
#include "foundation/FailureReasons.h"
#include "foundation/FileStream.h"

namespace vivure {
namespace {

// Larger files are no certificate templates; embedded pictures count.
constexpr int32_t kLargestTemplate = 64 * 1024 * 1024;

std::string Line(int line) { return " (Zeile " + std::to_string(line) + ")"; }

// Climbs from the node's parent until an index below zero marks the top; the node itself is not
// tested.
bool InsideText(const SvgDocument& document, int index) {
    for (int at = document.nodes[static_cast<std::size_t>(index)].parent; at >= 0;
         at = document.nodes[static_cast<std::size_t>(at)].parent)
        if (document.nodes[static_cast<std::size_t>(at)].IsSvg("text")) return true;
    return false;
}

// The first placeholder of a text that names nothing we know.
std::string UnknownPlaceholder(const SvgDocument& document) {
    for (std::size_t i = 0; i < document.nodes.size(); ++i) {
        const SvgNode& node = document.nodes[i];
        // Text outside a text element, a style sheet for instance, may hold braces that are no
        // placeholders.
        if (node.kind != SvgNode::Kind::kText || !InsideText(document, static_cast<int>(i))) continue;
        std::string unknown;
        ForEachPlaceholder(node.text, [&](std::size_t, std::size_t, std::string_view name) {
            // ForEachPlaceholder cannot be stopped early, so the test for empty keeps the first
            // unknown name from being overwritten by later ones.
            if (unknown.empty() && !PlaceholderNamed(name)) unknown = "{" + std::string(name) + "}";
        });
        if (!unknown.empty()) return "unbekannter Platzhalter " + unknown + Line(node.line);
    }
    return {};
}

// A problem quotes the template, and a template may hold control
// characters (a tab, a line break in a reference, one written as a CSS
// escape): they show as "?", so that the problem stays one line and cannot
// steer a terminal.
std::string OneLine(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            text[i] = '?';
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // Two bytes become one "?", and the loop goes on behind it. The pair C2 85 is
            // replaced, while C2 A7, the section sign, stays.
            text.replace(i, 2, "?");  // C1 controls, U+0080 to U+009F
        }
    }
    return text;
}

// The page size comes from the template: a size of its own, or its view box.
bool HasPageSize(const SvgNode& root) {
    // A size in percent says nothing without a page to relate it to, so width="100%" passes only
    // with a viewBox. Both width and height are needed; one alone does not count.
    const std::string* width = root.Attribute("width");
    const std::string* height = root.Attribute("height");
    const bool sized = width && height && width->find('%') == std::string::npos &&
                       height->find('%') == std::string::npos;
    return sized || root.Attribute("viewBox") != nullptr;
}

}  // namespace

std::optional<SvgDocument> TemplateDocument(std::string_view svg, std::string& problem) {
    // The byte order mark and leading blanks are skipped for this first look only; the reader
    // below gets the text from its first byte. A file that does not begin with "<" thus gets the
    // plain message instead of a parse error with a line.
    std::size_t start = svg.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < svg.size() && (svg[start] == ' ' || svg[start] == '\t' || svg[start] == '\n' || svg[start] == '\r'))
        ++start;
    if (start >= svg.size() || svg[start] != '<') {
        problem = "keine SVG-Datei";
        return std::nullopt;
    }
    SvgReadError error;
    std::optional<SvgDocument> document = ReadSvgDocument(svg, error);
    if (!document) {
        problem = error.notSvg ? "keine SVG-Datei" : "beschädigte SVG-Datei: " + error.text + Line(error.line);
        return std::nullopt;
    }
    return document;
}

CheckedTemplate CheckCertificateTemplate(std::string_view svg, const std::string& folder) {
    CheckedTemplate checked;
    std::optional<SvgDocument> document = TemplateDocument(svg, checked.problem);
    if (!document) {
        checked.problem = OneLine(std::move(checked.problem));
        return checked;
    }
    // Must come before WriteSvgDocument, as the text written out is to carry the embedded
    // references. The folder is where the template lies.
    if (const std::optional<ReferenceProblem> problem = EmbedReferences(*document, folder)) {
        checked.problem = OneLine(problem->text + Line(problem->line));
        return checked;
    }
    checked.problem = UnknownPlaceholder(*document);
    // Each check runs only while no problem is noted, so a later one cannot replace an earlier
    // message.
    if (checked.problem.empty()) checked.problem = CheckTextFields(*document);
    if (checked.problem.empty() && !HasPageSize(document->Root()))
        checked.problem = "keine Seitengröße (width und height oder viewBox am svg-Element)";
    if (!checked.problem.empty()) return checked;
    auto text = std::make_shared<std::string>();
    WriteSvgDocument(*document, *text);
    // Set only once every check has passed; on each earlier return problem holds the reason and
    // svg stays as it was made.
    checked.svg = std::move(text);
    return checked;
}

CheckedTemplate ReadCertificateTemplate(const std::string& path) {
    CheckedTemplate checked;
    FileStream stream(path, FileStream::kOpenRead);
    if (stream.OpenError() != 0) {
        checked.problem = Cp850ToUtf8(ReasonOfFailedOpen(stream.OpenError()));
        return checked;
    }
    const int32_t size = stream.GetSize();
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kLargestTemplate) {
        checked.problem = "zu groß für eine Vorlage";
        return checked;
    }
    // A negative size is taken as zero, since the cast would turn it into a huge length.
    std::string text(static_cast<std::size_t>(std::max<int32_t>(size, 0)), '\0');
    stream.Read(text.data(), text.size());
    if (stream.GetStatus() != 0) {
        checked.problem = "Fehler beim Lesen der Datei";
        return checked;
    }
    // Made absolute first, because the parent of a bare file name such as "a.svg" would be an
    // empty path.
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    return CheckCertificateTemplate(text, folder.string());
}

}  // namespace vivure
