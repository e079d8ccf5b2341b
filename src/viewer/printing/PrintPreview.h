#pragma once
// The print layout in a window of the program: one page at a time, with
// page navigation and zoom. It does not own what it shows; the print dialog
// hands it the layout again whenever a choice changes.
#include <QByteArray>
#include <QWidget>

class QAction;
class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;

namespace vivure::viewer {

class TPrintPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget* parent);
    ~TPrintPreview() override;

    // Shows the PDF, on the page shown before where it still has one.
    void ShowLayout(const QByteArray& pdf);
    int PageCount() const;
    // From 0.
    int CurrentPage() const;
    void ShowPage(int page);
    // The label between the navigation buttons: "Seite 1 von 3".
    QString PageText() const;
    QPdfView* View() const { return view_; }

private:
    void ZoomBy(double factor);
    void UpdateControls();

    QByteArray pdf_;
    QBuffer* buffer_ = nullptr;
    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
};

}  // namespace vivure::viewer
