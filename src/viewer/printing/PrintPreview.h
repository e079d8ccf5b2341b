#pragma once
// A PDF in a window of the program: one page at a time, with page
// navigation and zoom. It does not own what it shows; the print dialog
// hands it the layout again whenever a choice changes. The pages come from
// the print module, loaded with the first preview.
#include <QByteArray>
#include <QWidget>

class QAction;
class QLabel;

namespace vivure::viewer {

class PdfPages;
struct PrintModule;

class TPrintPreview : public QWidget {
    Q_OBJECT
public:
    TPrintPreview(QWidget* parent, const PrintModule& module);
    ~TPrintPreview() override;

    // Shows the PDF, on the page shown before where it still has one.
    void ShowLayout(const QByteArray& pdf);
    int PageCount() const;
    // From 0.
    int CurrentPage() const;
    void ShowPage(int page);
    // The label between the navigation buttons: "Seite 1 von 3".
    QString PageText() const;
    PdfPages& Pages() const { return *pages_; }

signals:
    // A page whose rendering had finished is on the screen.
    void pagePainted();

private:
    void ZoomBy(double factor);
    void UpdateControls();

    PdfPages* pages_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
};

// A new preview window, or none after a box telling that the print module
// cannot be loaded.
TPrintPreview* MakePrintPreview(QWidget* parent);

}  // namespace vivure::viewer
