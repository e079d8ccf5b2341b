#pragma once
// The module's pages of a PDF: Qt PDF's view over a document read from the
// bytes it was given.
#include <QByteArray>
#include <QPdfView>

#include "viewer/printing/PdfPages.h"

class QBuffer;
class QPdfDocument;

namespace vivure::viewer {

class PdfPagesView : public QPdfView, public PdfPages {
public:
    explicit PdfPagesView(QWidget* parent);
    ~PdfPagesView() override;

    QWidget* Widget() override { return this; }
    void Show(const QByteArray& pdf) override;
    int PageCount() const override;
    int CurrentPage() const override;
    void ShowPage(int page) override;
    Fit Fitting() const override;
    void SetFitting(Fit fit) override;
    double Zoom() const override;
    void SetZoom(double factor) override;
    void OnPageChanged(std::function<void()> handler) override;
    void OnPagePainted(std::function<void()> handler) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray pdf_;
    QBuffer* buffer_ = nullptr;
    QPdfDocument* document_ = nullptr;
    std::function<void()> pagePainted_;
    // A rendering has finished since the last paint.
    bool rendered_ = false;
};

}  // namespace vivure::viewer
