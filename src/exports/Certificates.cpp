#include "exports/Certificates.h"

#include <ctime>
#include <memory>
#include <string>

#include "exports/CertificatePages.h"
#include "exports/CertificateSelection.h"
#include "exports/CertificateTemplate.h"
#include "exports/PrintLayout.h"
#include "exports/RsvgLibrary.h"
#include "foundation/CodePage850.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// CSS pixels per point, and the largest page a PDF holds (200 inches).
constexpr double kPointsPerPixel = 0.75;
constexpr double kLargestPage = 14400;

void Tell(const std::string& utf8) { ReportMessage(Utf8ToCp850(utf8)); }

cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Stream*>(closure)->Write(data, length);
    return CAIRO_STATUS_SUCCESS;
}

class Painter {
public:
    explicit Painter(const RsvgLibrary& library) : l_(library) {}

    // The template's page size in points; false when it has none.
    bool PageSize(std::string_view svg, double& width, double& height, std::string& error) {
        RsvgHandle* handle = Handle(svg, error);
        if (handle == nullptr) return false;
        l_.rsvg_handle_set_dpi(handle, 96);
        double w = 0, h = 0;
        if (!l_.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
            gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
            RsvgLength lw{}, lh{};
            RsvgRectangle box{};
            l_.rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox, &box);
            if (hasViewBox) {
                w = box.width;
                h = box.height;
            }
        }
        l_.g_object_unref(handle);
        width = w * kPointsPerPixel;
        height = h * kPointsPerPixel;
        if (!(width >= 1 && height >= 1 && width <= kLargestPage && height <= kLargestPage)) {
            error = "die Seitengröße der Vorlage ist keine Papiergröße";
            return false;
        }
        return true;
    }

    bool Draw(cairo_t* cr, std::string_view svg, double width, double height, std::string& error) {
        RsvgHandle* handle = Handle(svg, error);
        if (handle == nullptr) return false;
        const RsvgRectangle viewport{0, 0, width, height};
        GError* failure = nullptr;
        const bool drawn = l_.rsvg_handle_render_document(handle, cr, &viewport, &failure);
        l_.g_object_unref(handle);
        if (!drawn) Take(failure, error);
        return drawn;
    }

private:
    RsvgHandle* Handle(std::string_view svg, std::string& error) {
        GError* failure = nullptr;
        RsvgHandle* handle = l_.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(),
                                                          &failure);
        if (handle == nullptr) Take(failure, error);
        return handle;
    }
    void Take(GError* failure, std::string& error) {
        error = failure != nullptr && failure->message != nullptr ? failure->message : "librsvg";
        if (failure != nullptr) l_.g_error_free(failure);
    }
    const RsvgLibrary& l_;
};

// "2000-01-01T12:00:00", as cairo wants the creation date.
std::string IsoDate(int64_t seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (gmtime_r(&moment, &parts) == nullptr) return {};
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

class Document {
public:
    Document(const RsvgLibrary& library, Stream& stream, double width, double height)
        : l_(library), width_(width), height_(height) {
        surface_ = l_.cairo_pdf_surface_create_for_stream(&WriteToStream, &stream, width, height);
        cr_ = l_.cairo_create(surface_);
    }
    ~Document() {
        for (cairo_pattern_t* layer : layers_) l_.cairo_pattern_destroy(layer);
        l_.cairo_destroy(cr_);
        l_.cairo_surface_destroy(surface_);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Describe(const Competition& competition, const PdfDocumentInfo& info) {
        const std::string title = Cp850ToUtf8(competition.Title());
        l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, ("Urkunden " + title).c_str());
        l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, Cp850ToUtf8(info.Creator).c_str());
        if (const std::optional<int64_t> fixed = SourceDateEpoch()) {
            const std::string date = IsoDate(*fixed);
            l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
            l_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
        }
    }

    // Drawn once into a group of the PDF itself (librsvg then keeps texts as
    // texts, which it draws as outlines onto any other surface); every page
    // shows the same group, which the PDF holds once, pictures and all.
    bool AddSharedLayer(Painter& painter, std::string_view svg, std::string& error) {
        l_.cairo_push_group(cr_);
        const bool drawn = painter.Draw(cr_, svg, width_, height_, error);
        layers_.push_back(l_.cairo_pop_group(cr_));
        return drawn;
    }

    void PaintShared(std::size_t index) {
        l_.cairo_set_source(cr_, layers_[index]);
        l_.cairo_paint(cr_);
    }
    cairo_t* Context() { return cr_; }
    void EndPage() { l_.cairo_show_page(cr_); }
    bool Finish() {
        l_.cairo_surface_finish(surface_);
        return l_.cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
               l_.cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    }

private:
    const RsvgLibrary& l_;
    double width_, height_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::vector<cairo_pattern_t*> layers_;
};

}  // namespace

bool ExportCertificates(const Competition& competition, Stream& stream, const CertificateOptions& options,
                        const PdfDocumentInfo& info) {
    const std::vector<CertificateSubject> subjects = SelectCertificates(competition, options);
    if (subjects.empty()) {
        Tell(NoCertificatesText(options));
        return false;
    }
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
        Tell("die Bibliotheken librsvg und cairo fehlen");
        return false;
    }
    Painter painter(*library);
    double width = 0, height = 0;
    if (!painter.PageSize(svg, width, height, problem)) {
        Tell(problem);
        return false;
    }
    const std::vector<PageLayer> layers = PlanPageLayers(*document, competition);
    Document pdf(*library, stream, width, height);
    pdf.Describe(competition, info);
    std::vector<std::size_t> shared(layers.size(), 0);
    std::size_t sharedCount = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].perCertificate) continue;
        shared[i] = sharedCount++;
        if (!pdf.AddSharedLayer(painter, layers[i].svg, problem)) {
            Tell(problem);
            return false;
        }
    }
    for (const CertificateSubject& subject : subjects) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (!layers[i].perCertificate) {
                pdf.PaintShared(shared[i]);
            } else if (!painter.Draw(pdf.Context(), LayerSvg(layers[i], subject), width, height, problem)) {
                Tell(problem);
                return false;
            }
        }
        pdf.EndPage();
        // A full disk need not wait for the last page.
        if (stream.GetStatus() != 0) break;
    }
    if (!pdf.Finish()) {
        Tell("cairo konnte das PDF nicht schreiben");
        return false;
    }
    return true;
}

std::vector<uint8_t> CertificatesPdf(const Competition& competition, const CertificateOptions& options,
                                     const PdfDocumentInfo& info) {
    MemoryStream stream;
    if (!ExportCertificates(competition, stream, options, info) || stream.GetStatus() != 0) return {};
    return stream.Bytes();
}

}  // namespace vivure
