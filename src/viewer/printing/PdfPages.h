#pragma once
// The pages of a PDF in a widget, one page at a time, with zoom: the part of
// the preview that needs Qt PDF, made by the print module. It shows any PDF
// bytes (the print layout, certificates, ...).
#include <functional>

class QByteArray;
class QWidget;

namespace vivure::viewer {

class PdfPages {
public:
    enum class Fit { kWholePage, kPageWidth, kNone };

    // The widget itself; its parent owns it, and it goes with the parent.
    virtual QWidget* Widget() = 0;
    // Shows these bytes from the first page; they are kept while shown.
    virtual void Show(const QByteArray& pdf) = 0;
    // 0 for bytes that are no readable PDF.
    virtual int PageCount() const = 0;
    // From 0.
    virtual int CurrentPage() const = 0;
    virtual void ShowPage(int page) = 0;
    virtual Fit Fitting() const = 0;
    virtual void SetFitting(Fit fit) = 0;
    virtual double Zoom() const = 0;
    // Fitting becomes kNone.
    virtual void SetZoom(double factor) = 0;
    // Called after the current page changed.
    virtual void OnPageChanged(std::function<void()> handler) = 0;
    // Called after the view painted a page whose rendering had finished.
    virtual void OnPagePainted(std::function<void()> handler) = 0;

protected:
    ~PdfPages() = default;
};

}  // namespace vivure::viewer
