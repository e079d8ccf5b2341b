/*
 * Puts a tool bar above the page view that the print module makes and keeps the two in step. The
 * navigation actions go through ShowPage, which checks the range, while zooming and fitting go to
 * the page view. When the view reports a page change, UpdateControls refreshes the label and
 * enables or disables the navigation actions. Pages are counted from 0 except in the label.
 * MakePrintPreview gets the module first, because the constructor cannot build the window without
 * it.
 */
#include "viewer/printing/PrintPreview.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "viewer/dialogs/DialogSupport.h"
#include "viewer/printing/PdfPages.h"
#include "viewer/printing/PrintModule.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

// A step in multiplies by 1.25 and a step out by 1 / 1.25 = 0.8, so the two cancel out within the
// limits: 1.0, 1.25, 1.0.
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.1;
constexpr double kLargestZoom = 8.0;

QAction* AddAction(QToolBar* bar, const QString& name, const QString& text, const QList<QKeySequence>& keys) {
    QAction* action = bar->addAction(text);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// The inner lambda drops the signal's checked flag, so handlers need no parameter. With context as
// the receiver, the connection ends when that object is destroyed.
template <class Handler>
void OnTriggered(QAction* action, QObject* context, Handler handler) {
    QObject::connect(action, &QAction::triggered, context, Guarded([handler](bool) { handler(); }));
}

}  // namespace

TPrintPreview::TPrintPreview(QWidget* parent, const PrintModule& module) : QWidget(parent, Qt::Window) {
    NameControl(this, QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Vorschau"));
    // Closing only hides the window, so the same preview can be shown again; a parent deletes it
    // in the end.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The view gets this window as its parent, so pages_ is a plain pointer that is not deleted
    // here.
    pages_ = module.makePdfPages(this);
    NameControl(pages_->Widget(), QStringLiteral("PreviewView"));

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    previous_ = AddAction(bar, QStringLiteral("PreviousPageAction"), QStringLiteral("&Vorherige Seite"),
                          {QKeySequence(Qt::Key_PageUp)});
    pageLabel_ = new QLabel(bar);
    NameControl(pageLabel_, QStringLiteral("PageLabel"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    next_ = AddAction(bar, QStringLiteral("NextPageAction"), QStringLiteral("&Nächste Seite"),
                      {QKeySequence(Qt::Key_PageDown)});
    bar->addSeparator();
    QAction* zoomOut = AddAction(bar, QStringLiteral("ZoomOutAction"), QStringLiteral("Ver&kleinern"),
                                 QKeySequence::keyBindings(QKeySequence::ZoomOut));
    QAction* zoomIn = AddAction(bar, QStringLiteral("ZoomInAction"), QStringLiteral("Ver&größern"),
                                QKeySequence::keyBindings(QKeySequence::ZoomIn));
    QAction* fitWidth = AddAction(bar, QStringLiteral("FitWidthAction"), QStringLiteral("Seiten&breite"),
                                  {QKeySequence()});
    QAction* fitPage = AddAction(bar, QStringLiteral("FitPageAction"), QStringLiteral("&Ganze Seite"),
                                 {QKeySequence()});
    bar->addSeparator();
    QAction* close = AddAction(bar, QStringLiteral("ClosePreviewAction"), QStringLiteral("&Schließen"),
                               {QKeySequence(Qt::Key_Escape)});

    OnTriggered(previous_, this, [this] { ShowPage(CurrentPage() - 1); });
    OnTriggered(next_, this, [this] { ShowPage(CurrentPage() + 1); });
    OnTriggered(zoomOut, this, [this] { ZoomBy(1 / kZoomStep); });
    OnTriggered(zoomIn, this, [this] { ZoomBy(kZoomStep); });
    OnTriggered(fitWidth, this, [this] { pages_->SetFitting(PdfPages::Fit::kPageWidth); });
    OnTriggered(fitPage, this, [this] { pages_->SetFitting(PdfPages::Fit::kWholePage); });
    OnTriggered(close, this, [this] { this->close(); });
    // Registered after the label and both actions exist, since UpdateControls uses them. It also
    // catches page changes that do not come from ShowPage.
    pages_->OnPageChanged(Guarded([this] { UpdateControls(); }));
    pages_->OnPagePainted(Guarded([this] { emit pagePainted(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(pages_->Widget(), 1);

    // An A4 page in full, as large as the screen allows.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int height = std::max(400, room.height() * 9 / 10);
    // Wide enough for the whole tool bar.
    resize(std::min(room.width(), std::max(height * 3 / 4, 880)), height);
    UpdateControls();
}

TPrintPreview::~TPrintPreview() = default;

// The page number is read before the new PDF replaces the old one. On page 4 (from 0), a new
// layout of three pages leads to page 2. The inner max keeps the upper bound at 0 for an empty
// PDF, because std::clamp needs a lower bound that is not above the upper one.
void TPrintPreview::ShowLayout(const QByteArray& pdf) {
    const int page = CurrentPage();
    pages_->Show(pdf);
    ShowPage(std::clamp(page, 0, std::max(0, PageCount() - 1)));
    // ShowPage returns early when there are no pages, so without this call the label would keep
    // the old count.
    UpdateControls();
}

int TPrintPreview::PageCount() const { return pages_->PageCount(); }

int TPrintPreview::CurrentPage() const { return pages_->CurrentPage(); }

void TPrintPreview::ShowPage(int page) {
    if (page < 0 || page >= PageCount()) return;
    pages_->ShowPage(page);
    UpdateControls();
}

QString TPrintPreview::PageText() const { return pageLabel_->text(); }

// SetZoom leaves any fitting mode. The result stays within the limits: 7.0 times 1.25 is 8.75 and
// becomes 8.0.
void TPrintPreview::ZoomBy(double factor) {
    pages_->SetZoom(std::clamp(pages_->Zoom() * factor, kSmallestZoom, kLargestZoom));
}

void TPrintPreview::UpdateControls() {
    const int count = PageCount();
    // Counted from 1 for the label, and 0 when there are no pages: the label then reads "Seite 0
    // von 0", and both comparisons below are false, so both actions are disabled.
    const int page = count > 0 ? CurrentPage() + 1 : 0;
    pageLabel_->setText(QStringLiteral("Seite %1 von %2").arg(page).arg(count));
    previous_->setEnabled(page > 1);
    next_->setEnabled(page < count);
}

TPrintPreview* MakePrintPreview(QWidget* parent) {
    const PrintModule* module = PrintModuleOrBox(QStringLiteral("Die Vorschau kann nicht gezeigt werden."));
    return module != nullptr ? new TPrintPreview(parent, *module) : nullptr;
}

}  // namespace vivure::viewer
