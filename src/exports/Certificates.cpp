/*
 * Turns the chosen participants into a PDF, one page each, through raw cairo calls. The template
 * is read and sized first, then its varying texts are probed to split them between Pango and
 * librsvg, and the page is cut into layers. Layers that are the same on each page are drawn once
 * before the first page, and the page loop then paints all layers in their planned order. PDF
 * bytes go straight to the caller's stream, whose status carries write errors, while other
 * failures are told through the message hook and give false.
 */
#include "exports/Certificates.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "exports/CertificateLayerDrawer.h"
#include "exports/CertificatePages.h"
#include "exports/CertificateSelection.h"
#include "exports/CertificateTemplate.h"
#include "exports/CertificateTextProbe.h"
#include "exports/PangoTextPainter.h"
#include "exports/PlainSvgText.h"
#include "exports/PrintLayout.h"
#include "exports/RsvgLibrary.h"
#include "exports/RsvgPainter.h"
#include "foundation/CodePage850.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// The message hook takes code page 850, while the texts here and the problems from the template
// are UTF-8.
void Tell(const std::string& utf8) { ReportMessage(Utf8ToCp850(utf8)); }

// Reports success to cairo even after a failed write, so write errors have to be read from the
// stream's own status.
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Stream*>(closure)->Write(data, length);
    return CAIRO_STATUS_SUCCESS;
}

// "2000-01-01T12:00:00", as cairo wants the creation date.
std::string IsoDate(int64_t seconds) {
    // Counted in UTC, so the text does not depend on the machine's time zone: 0 gives
    // "1970-01-01T00:00:00". A moment that gmtime_r cannot split gives an empty text.
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (gmtime_r(&moment, &parts) == nullptr) return {};
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

// Owns the surface, the context and the shared groups. The library and the stream are only
// borrowed and must outlive it.
class Document {
public:
    Document(const RsvgLibrary& library, Stream& stream, double width, double height) : l_(library) {
        surface_ = l_.cairo_pdf_surface_create_for_stream(&WriteToStream, &stream, width, height);
        cr_ = l_.cairo_create(surface_);
    }
    // Cairo finishes an unfinished surface when it is destroyed, so bytes can still reach the
    // stream here after an early return.
    ~Document() {
        for (cairo_pattern_t* layer : layers_) l_.cairo_pattern_destroy(layer);
        l_.cairo_destroy(cr_);
        l_.cairo_surface_destroy(surface_);
    }
    // A copy would destroy the same cairo handles a second time.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Describe(const Competition& competition, const PdfDocumentInfo& info) {
        const std::string title = Cp850ToUtf8(competition.Title());
        l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, ("Urkunden " + title).c_str());
        l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, Cp850ToUtf8(info.Creator).c_str());
        // With a fixed time both dates are set from it, so that the clock does not change the
        // output; without one they are left to cairo.
        if (const std::optional<int64_t> fixed = SourceDateEpoch()) {
            const std::string date = IsoDate(*fixed);
            l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
            l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
        }
    }

    // Drawn once into a group of the PDF itself (librsvg then keeps texts as
    // texts, which it draws as outlines onto any other surface); every page
    // shows the same group, which the PDF holds once, pictures and all.
    bool AddSharedLayer(const RsvgPainter& painter, const ParsedSvg& svg, std::string& error) {
        l_.cairo_push_group(cr_);
        const bool drawn = painter.Draw(cr_, svg, error);
        // The group is popped even when drawing failed: the context stays balanced, and the
        // destructor frees the pattern.
        layers_.push_back(l_.cairo_pop_group(cr_));
        return drawn;
    }

    // The index counts the AddSharedLayer calls, from 0.
    void PaintShared(std::size_t index) {
        l_.cairo_set_source(cr_, layers_[index]);
        l_.cairo_paint(cr_);
    }
    cairo_t* Context() { return cr_; }
    void EndPage() { l_.cairo_show_page(cr_); }
    bool Finish() {
        // Finishing writes the rest of the PDF, so the status is asked only afterwards. No page
        // can be drawn after this.
        l_.cairo_surface_finish(surface_);
        return l_.cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
               l_.cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    }

private:
    const RsvgLibrary& l_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::vector<cairo_pattern_t*> layers_;
};

}  // namespace

bool ExportCertificates(const Competition& competition, Stream& stream, const CertificateOptions& options,
                        const PdfDocumentInfo& info, CertificateDrawing* drawing) {
    const std::vector<CertificateSubject> subjects = SelectCertificates(competition, options);
    if (subjects.empty()) {
        Tell(NoCertificatesText(options));
        return false;
    }
    // Only a view: the text stays with the options or the built-in template, and is used again
    // below for the page size.
    const std::string_view svg = options.TemplateSvg ? std::string_view(*options.TemplateSvg)
                                                     : BuiltInCertificateTemplate(competition.IsIndividual());
    std::string problem;
    const std::optional<SvgDocument> document = TemplateDocument(svg, problem);
    if (!document) {
        Tell(problem);
        return false;
    }
    const RsvgLibrary* library = Rsvg();
    if (library == nullptr) {
        Tell("die Bibliotheken librsvg, cairo und Pango fehlen");
        return false;
    }
    RsvgPainter painter(*library);
    // Has to come before the probe and the PDF surface, which both take the painter's width and
    // height.
    if (!painter.SetPageSize(svg, problem)) {
        Tell(problem);
        return false;
    }
    // Pango sets the texts of each certificate that it sets as librsvg does.
    std::optional<PangoTextPainter> texts;
    // Without a Pango painter the probe leaves byPango empty, and so each text to librsvg.
    if (drawing == nullptr || !drawing->allByLibrsvg) texts.emplace(*library);
    std::vector<std::pair<int, PlainSvgText>> candidates;
    const PlainSvgTextReader reader(*document);
    // A text that the reader cannot take as plain is no candidate and stays with librsvg.
    for (const int text : TextsOfEachCertificate(*document, competition))
        if (std::optional<PlainSvgText> plain = reader.Read(text)) candidates.emplace_back(text, std::move(*plain));
    const ProbedTexts probed = ProbeTexts(*document, candidates, painter, texts ? &*texts : nullptr);
    std::set<int> byPango;
    for (const auto& [text, number] : probed.byPango) byPango.insert(text);
    if (drawing != nullptr) drawing->textsByPango = static_cast<int>(byPango.size());

    const std::vector<PageLayer> layers = PlanPageLayers(*document, competition, byPango);
    LayerDrawer drawer(painter, probed.rootToPage);
    Document pdf(*library, stream, painter.Width(), painter.Height());
    pdf.Describe(competition, info);
    // Maps a layer to its group in the PDF: shared, text, shared gives 0, 0, 1, where the middle 0
    // is never read.
    std::vector<std::size_t> shared(layers.size(), 0);
    std::size_t sharedCount = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].kind != LayerKind::kShared) continue;
        shared[i] = sharedCount++;
        // No subject and no grid keys are passed, as a shared layer must not depend on a
        // participant.
        const std::unique_ptr<ParsedSvg> parsed = drawer.Parse(layers[i], nullptr, {}, problem);
        if (!parsed || !pdf.AddSharedLayer(painter, *parsed, problem)) {
            Tell(problem);
            return false;
        }
    }
    // The keys are worked out again only when the age class changes from one subject to the next.
    // Subjects grouped by class make this cheap, but any order gives the right keys.
    const AgeClass* keysOf = nullptr;
    std::vector<std::string> gridKeys;
    for (const CertificateSubject& subject : subjects) {
        if (subject.ageClass != keysOf) {
            keysOf = subject.ageClass;
            gridKeys = SubjectGridKeys(subject);
        }
        // The order of the layers is the order of painting, so later ones cover earlier ones.
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const PageLayer& layer = layers[i];
            if (layer.kind == LayerKind::kShared) {
                pdf.PaintShared(shared[i]);
            } else if (layer.kind == LayerKind::kPangoText) {
                // The planner may give this kind only to texts in byPango: at() throws for any
                // other, and texts is empty when librsvg draws everything.
                texts->Draw(pdf.Context(), probed.byPango.at(layer.text), LayerText(layer, &subject, {}, gridKeys));
            } else {
                const std::unique_ptr<ParsedSvg> parsed = drawer.Parse(layer, &subject, gridKeys, problem);
                if (!parsed || !painter.Draw(pdf.Context(), *parsed, problem)) {
                    Tell(problem);
                    return false;
                }
            }
        }
        pdf.EndPage();
        // A full disk need not wait for the last page.
        if (stream.GetStatus() != 0) break;
    }
    // Also reached after a break for a stream error. That error does not show in cairo's status,
    // so the function can return true with the stream in error.
    if (!pdf.Finish()) {
        Tell("cairo konnte das PDF nicht schreiben");
        return false;
    }
    return true;
}

std::vector<uint8_t> CertificatesPdf(const Competition& competition, const CertificateOptions& options,
                                     const PdfDocumentInfo& info, CertificateDrawing* drawing) {
    MemoryStream stream;
    // Both checks are needed, since a failed write alone leaves the export's result true.
    if (!ExportCertificates(competition, stream, options, info, drawing) || stream.GetStatus() != 0) return {};
    return stream.Bytes();
}

}  // namespace vivure
