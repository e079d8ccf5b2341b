/*
 * Shows PDF bytes held in memory with Qt PDF's view, behind the PdfPages interface. Show fills a
 * chain: the bytes, a buffer over them, the document that reads the buffer, and the view that
 * draws the document. No link owns the data of the one before it, so the chain is taken down from
 * the document's end. A finished rendering sets a flag, and the next paint turns it into one call
 * of the painted handler.
 */
#include "viewer/printing/module/PdfPagesView.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>

namespace vivure::viewer {

PdfPagesView::PdfPagesView(QWidget* parent) : QPdfView(parent) {
    buffer_ = new QBuffer(&pdf_, this);
    document_ = new QPdfDocument(this);
    setPageMode(QPdfView::PageMode::SinglePage);
    setZoomMode(QPdfView::ZoomMode::FitInView);
    setDocument(document_);
    // The view renders on a thread of its renderer and repaints when a page is done.
    if (auto* renderer = findChild<QPdfPageRenderer*>())
        connect(renderer, &QPdfPageRenderer::pageRendered, this, [this] { rendered_ = true; });
}

// pdf_ is destroyed with this class's members, but the buffer and the document are child objects
// that the base class deletes later.
PdfPagesView::~PdfPagesView() {
    // The document reads from the buffer until it is closed.
    document_->close();
}

void PdfPagesView::Show(const QByteArray& pdf) {
    document_->close();
    // QBuffer ignores setBuffer while it is open, so it must be closed before it gets the new
    // bytes.
    buffer_->close();
    pdf_ = pdf;
    buffer_->setBuffer(&pdf_);
    buffer_->open(QIODevice::ReadOnly);
    document_->load(buffer_);
}

// A document that is not loaded, or whose load failed, counts as having no pages, which makes
// ShowPage refuse every number.
int PdfPagesView::PageCount() const {
    return document_->status() == QPdfDocument::Status::Ready ? document_->pageCount() : 0;
}

int PdfPagesView::CurrentPage() const { return pageNavigator()->currentPage(); }

void PdfPagesView::ShowPage(int page) {
    if (page < 0 || page >= PageCount()) return;
    pageNavigator()->jump(page, QPointF(), pageNavigator()->currentZoom());
}

PdfPages::Fit PdfPagesView::Fitting() const {
    switch (zoomMode()) {
        case QPdfView::ZoomMode::FitInView: return Fit::kWholePage;
        case QPdfView::ZoomMode::FitToWidth: return Fit::kPageWidth;
        case QPdfView::ZoomMode::Custom: break;
    }
    return Fit::kNone;
}

void PdfPagesView::SetFitting(Fit fit) {
    switch (fit) {
        case Fit::kWholePage: setZoomMode(QPdfView::ZoomMode::FitInView); break;
        case Fit::kPageWidth: setZoomMode(QPdfView::ZoomMode::FitToWidth); break;
        case Fit::kNone: setZoomMode(QPdfView::ZoomMode::Custom); break;
    }
}

double PdfPagesView::Zoom() const { return zoomFactor(); }

void PdfPagesView::SetZoom(double factor) {
    // The view uses the zoom factor only in custom mode.
    setZoomMode(QPdfView::ZoomMode::Custom);
    setZoomFactor(factor);
}

// Each call adds a connection, so earlier handlers stay; OnPagePainted replaces its handler
// instead.
void PdfPagesView::OnPageChanged(std::function<void()> handler) {
    connect(pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [handler](int) { handler(); });
}

void PdfPagesView::OnPagePainted(std::function<void()> handler) { pagePainted_ = std::move(handler); }

void PdfPagesView::paintEvent(QPaintEvent* event) {
    QPdfView::paintEvent(event);
    if (!rendered_) return;
    // Cleared before the call, so a paint caused by the handler does not report the same rendering
    // twice.
    rendered_ = false;
    if (pagePainted_) pagePainted_();
}

}  // namespace vivure::viewer
