#pragma once
// The room window/: the main window and what makes it up — its menus, tool
// bar and status panels (built from tables), the client area with the title
// lines and the tab row, the commands and shortcuts, dropped files, the
// application object with its style and icons, the command line, and the
// one rule for exceptions. It owns the document and lends it to the other
// rooms for the length of one call.
//
// The main window: one document, its competition's title lines, a tab per
// age class and the grid of the selected one, with menus, tool bar and
// status line; opening, saving and exporting, copying, the dialogs.
#include <memory>

#include <QList>
#include <QMainWindow>
#include <QUrl>

#include "files/LXFile.h"
#include "viewer/following/FileFollower.h"
#include "viewer/following/ViewPlace.h"
#include "viewer/grid/ResultGrid.h"
#include "viewer/printing/LayoutPrinting.h"

class QKeyEvent;
class QLabel;
class QTabBar;

namespace vivure::viewer {

class HintTracker;
class RecentFilesMenu;
class SearchBar;
class TitleLabel;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program's name.
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;

    void OpenDocument(const QString& name);
    // The open file again, with the reader's place kept; a load that fails
    // or reports anything keeps the competition shown and says so in the
    // status line, without a box. Waits while a dialog or box is open.
    void ReloadDocument();
    void ShowTitles();
    void FillAgeTabs();
    void SetupGrid();
    void UpdateInfo();
    // Row 0 is the heading row, column 0 the places.
    QString GetCellText(int row, int column) const;
    void SaveDocumentAs();
    // position: of the save dialog's filter, from 1.
    void SaveDocument(const QString& name, int position);
    void ShowPrintDialog();
    void SelectNeighbourAgeClass(bool forward);
    // Opens the last local file among the dropped ones.
    void DropFiles(const QList<QUrl>& urls);

    void AgeTabSetChange();
    void FileOpenItemClick();
    void FileSaveAsItemClick();
    void FileOptionsItemClick();
    void FilePrintItemClick();
    // In CertificateCommand.cpp.
    void FileCertificatesItemClick();
    // In window/SiteAddressCommand.cpp.
    void FileSiteAddressItemClick();
    void FileReloadItemClick();
    void FileFollowItemClick();
    void FileExitItemClick();
    void EditCopyItemClick();
    void EditSearchItemClick();
    void ViewZoomInItemClick();
    void ViewZoomOutItemClick();
    void ViewZoomResetItemClick();
    void HelpAboutItemClick();
    // True when the key was used.
    bool DrawGridKeyDown(QKeyEvent& event);
    void DrawGridClick();
    void FirstGridPaint();
    void ShowHint(const QString& hint);
    // In the status line for a few seconds.
    void ShowNotice(const QString& text);

    const TLXFile& Document() const { return *document_; }
    ResultGrid* Grid() const { return grid_; }
    QTabBar* AgeTabs() const { return tabs_; }
    SearchBar* Search() const { return search_; }
    RecentFilesMenu* Recent() const { return recent_; }
    FileFollower& Follower() const { return *follower_; }
    LayoutPrinting& Printing() { return printing_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void FormCreate(const QStringList& arguments);
    void BuildMenus();
    void BuildToolBar();
    void BuildClientArea();
    void BuildStatusBar();
    // Shows the document in place of the one shown; with a place, the reader
    // is put back there.
    void TakeDocument(std::unique_ptr<TLXFile> document, const ViewPlace* place);
    std::unique_ptr<TLXFile> document_;
    LayoutPrinting printing_;
    HintTracker* hints_ = nullptr;
    TitleLabel* label1_ = nullptr;
    TitleLabel* label2_ = nullptr;
    QTabBar* tabs_ = nullptr;
    ResultGrid* grid_ = nullptr;
    SearchBar* search_ = nullptr;
    RecentFilesMenu* recent_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* modified_ = nullptr;
    QLabel* activity_ = nullptr;
    FileFollower* follower_ = nullptr;
    // While a handler lends the competition to a dialog, a reload (which
    // would free it) waits and is tried again afterwards.
    class DocumentHold {
    public:
        explicit DocumentHold(TMainForm& window) : window_(window) { ++window_.documentHolds_; }
        ~DocumentHold() { --window_.documentHolds_; }
        DocumentHold(const DocumentHold&) = delete;
        DocumentHold& operator=(const DocumentHold&) = delete;

    private:
        TMainForm& window_;
    };
    int documentHolds_ = 0;
};

}  // namespace vivure::viewer
