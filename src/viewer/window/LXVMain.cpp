/*
 * Builds the main window, owns the open document and carries out the commands of menus, keys,
 * drops and the file follower. Opening and reloading both end in TakeDocument, which swaps the
 * document, refills titles and tabs and gives the grid the age class of the current tab. The grid
 * only borrows that age class, so it has to let go before its document is freed. After a change of
 * tab or document, SetupGrid runs before UpdateInfo, which reads its counts from the grid.
 */
#include "viewer/window/LXVMain.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTabBar>

#include "model/Competition.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/About.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/LXVProp.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/following/DocumentReload.h"
#include "viewer/grid/ResultRowsProxy.h"
#include "viewer/grid/SearchBar.h"
#include "viewer/grid/SelectionCopy.h"
#include "viewer/settings/RecentFiles.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/AccessibleTabBar.h"
#include "viewer/window/AgeTabRow.h"
#include "viewer/window/ClientArea.h"
#include "viewer/window/CommandIcons.h"
#include "viewer/window/DocumentLoading.h"
#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/FileDrops.h"
#include "viewer/window/FirstPaintBenchmark.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/MainWindowBars.h"
#include "viewer/window/PassingNotice.h"
#include "viewer/window/ProgramInfo.h"
#include "viewer/window/SaveCommands.h"
#include "viewer/window/TitleLabel.h"
#include "viewer/window/TitleLines.h"
#include "viewer/window/ViewShortcuts.h"

namespace vivure::viewer {

// FormCreate includes the first load, so message boxes can come up before the constructor returns.
TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) { FormCreate(arguments); }

TMainForm::~TMainForm() {
    // FormDestroy: no more drops, and the model's messages go nowhere again.
    setAcceptDrops(false);
    RemoveModelBridge();
    // The grid drops its pointer while the document that owns the age class still lives.
    grid_->ShowAgeClass(nullptr, true);
    document_.reset();
}

// The order matters: OpenDocument uses the tabs, the grid, the status panels, the hint tracker and
// the follower, so all of them are made before it.
void TMainForm::FormCreate(const QStringList& arguments) {
    InstallAccessibleTabBar();
    NameControl(this, QStringLiteral("MainForm"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // CurrentHint climbs as far as the window, so this text shows for elements without a hint of
    // their own.
    SetHint(this, QString::fromUtf8(kProgramHint));
    setMinimumSize(200, 150);
    ReadSettings(*this);
    BuildMenus();
    BuildToolBar();
    BuildClientArea();
    BuildStatusBar();
    // Made after the status bar, because ShowHint writes to statusLine_.
    hints_ = new HintTracker([this](const QString& hint) { ShowHint(hint); }, this);

    follower_ = new FileFollower(this);
    connect(follower_, &FileFollower::FileChanged, this, Guarded([this] { ReloadDocument(); }));

    // Needs activity_ from BuildStatusBar and comes before the first load, so that the load's
    // messages have somewhere to go.
    InstallModelBridge(this, activity_);
    // A missing file gives the new competition silently; a folder with a box.
    const bool named = !arguments.isEmpty() && QFileInfo::exists(arguments.first());
    OpenDocument(named ? arguments.first() : QString::fromUtf8(kUnnamedDocument));
    setAcceptDrops(true);
    // The cursor keys and Ctrl+N / Ctrl+V belong to the grid from the start.
    grid_->setFocus();
}

void TMainForm::BuildMenus() {
    BuildMenuBar(*this);
    // Found by object name, so the menu bar must be built first. recent_ is set only if the entry
    // is found and its parent is a menu; OpenDocument tests it before use.
    auto* exit = findChild<QAction*>(QStringLiteral("FileExitItem"));
    if (auto* menu = exit ? qobject_cast<QMenu*>(exit->parent()) : nullptr)
        recent_ = new RecentFilesMenu(*menu, exit, [this](const QString& path) { OpenDocument(path); });
}

void TMainForm::BuildToolBar() { BuildSpeedBar(*this); }

void TMainForm::BuildClientArea() {
    const ClientArea area = BuildClientAreaOf(*this);
    label1_ = area.label1;
    label2_ = area.label2;
    tabs_ = area.tabs;
    search_ = area.search;
    grid_ = area.grid;
    for (TitleLabel* label : {label1_, label2_})
        connect(label, &TitleLabel::doubleClicked, this, Guarded([this] { FileOptionsItemClick(); }));
    // Reached by the user's own tab changes. Code here that selects a tab blocks the signal and
    // refreshes the grid itself.
    connect(tabs_, &QTabBar::currentChanged, this, Guarded([this](int) { AgeTabSetChange(); }));
    connect(grid_, &ResultGrid::keyDown, this, Guarded([this](QKeyEvent* event) {
                if (DrawGridKeyDown(*event)) event->accept();
            }));
    connect(grid_, &ResultGrid::currentCellMoved, this, Guarded([this] { DrawGridClick(); }));
    connect(grid_, &ResultGrid::firstPainted, this, Guarded([this] { FirstGridPaint(); }));
    connect(search_, &SearchBar::searchChanged, this, Guarded([this](const QString& text) {
                // The grid takes the search text first, since UpdateInfo counts the participants
                // it still shows.
                grid_->SetSearchText(text);
                UpdateInfo();
            }));
    connect(search_, &SearchBar::closed, this, Guarded([this] { grid_->setFocus(); }));
    AddViewShortcuts(*this, *grid_);
}

void TMainForm::BuildStatusBar() {
    const StatusPanels panels = BuildStatusPanels(*this);
    statusLine_ = panels.statusLine;
    info_ = panels.info;
    modified_ = panels.modified;
    activity_ = panels.activity;
}

void TMainForm::OpenDocument(const QString& name) {
    // The window shows the old document until every box about the load is
    // answered, then the new one at once: never a mix of the two.
    TakeDocument(LoadDocument(this, name), nullptr);
    // Read back from the document, not taken from the argument: for a folder, LoadDocument returns
    // the unnamed document. The follower gets the name in either case, the recent files only that
    // of a regular file.
    const QString opened = QFile::decodeName(QByteArray::fromStdString(document_->FileName()));
    follower_->Follow(opened);
    if (recent_ && QFileInfo(opened).isFile()) recent_->Add(opened);
}

// Serves both the follower's signal and the reload command, so a reload by hand is put off under
// the same conditions.
void TMainForm::ReloadDocument() {
    // A dialog or box may hold the competition that the reload would free.
    if (documentHolds_ > 0 || QApplication::activeModalWidget() != nullptr) {
        follower_->RetryLater();
        return;
    }
    // The new document is loaded beside the old one. If none comes back, the old one stays on
    // screen and only the hint tells of it.
    ReloadOutcome outcome = LoadAgain(this, QFile::decodeName(QByteArray::fromStdString(document_->FileName())));
    if (outcome.document) {
        // Captured while document, tabs and grid still belong together; TakeDocument refills them.
        const ViewPlace place = CaptureViewPlace(*document_, *tabs_, *grid_);
        TakeDocument(std::move(outcome.document), &place);
    }
    ShowHint(outcome.hint);
}

// place is null for an opened document and holds the captured view for a reload. Locals are
// destroyed in reverse order, so release acts before previous frees the old document.
void TMainForm::TakeDocument(std::unique_ptr<TLXFile> document, const ViewPlace* place) {
    // The old document goes only after the grid has let go of its age class.
    std::unique_ptr<TLXFile> previous = std::exchange(document_, std::move(document));
    // Should the refresh end in an exception, the grid lets go of the old
    // document's age class before that document goes.
    const AgeClassReleaseOnUnwind release(*grid_);
    setWindowTitle(DocumentCaption(QFile::decodeName(QByteArray::fromStdString(document_->FileName()))));
    // Even without a competition SetupGrid must run: it replaces the grid's pointer into the
    // previous document, which is freed on return.
    if (!document_->GetCompetition()) {
        SetupGrid();
        return;
    }
    ShowTitles();
    FillAgeTabs();
    if (place) {
        QStringList names;
        FillAgeClassNames(document_->GetCompetition(), names);
        // Unblocked, currentChanged would run AgeTabSetChange and so fill the grid once more than
        // needed.
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(TabPositionFor(*place, names));
    }
    SetupGrid();
    // Comes after SetupGrid, which brings the new rows, and before UpdateInfo, whose counter
    // includes the current row.
    if (place) RestoreGridPlace(*place, *grid_);
    UpdateInfo();
}

void TMainForm::ShowTitles() {
    label1_->setText(CompetitionTitleLine(*document_->GetCompetition()));
    label2_->setText(OrganiserLine(*document_->GetCompetition()));
    // repaint draws at once, so the new titles do not wait for the grid to be set up.
    label1_->repaint();
    label2_->repaint();
}

void TMainForm::FillAgeTabs() {
    QStringList names;
    FillAgeClassNames(document_->GetCompetition(), names);
    FillAgeTabRow(*tabs_, names);
}

void TMainForm::SetupGrid() {
    // The tab's position is also the index of the age class, so the tabs must keep the order of
    // the document's age classes.
    const AgeClass* ageClass = document_ ? document_->AgeClassAt(tabs_->currentIndex()) : nullptr;
    // The null test comes first, so the competition is not asked when there is no age class.
    const bool individual = ageClass && document_->GetCompetition()->IsIndividual();
    grid_->ShowAgeClass(ageClass, individual);
}

// Without a competition or an age class it returns early and leaves the panels as they were.
void TMainForm::UpdateInfo() {
    if (!document_ || !document_->GetCompetition()) return;
    const AgeClass* ageClass = document_->AgeClassAt(tabs_->currentIndex());
    if (!ageClass) return;
    modified_->setText(document_->Modified() ? QStringLiteral("Geändert") : QString());
    // What is shown: the participants the search leaves.
    const int participants = grid_->ShownParticipants();
    // Counts matches of the same search over the whole competition, while participants covers the
    // shown age class alone.
    const int32_t total = MatchingParticipants(*document_->GetCompetition(), grid_->SearchText());
    info_->setText(CounterText(grid_->CurrentRow(), participants, total));
    // SetHint only stores the text; the Refresh after it updates the status line if the mouse is
    // over the grid.
    SetHint(grid_, AgeClassHint(*ageClass));
    hints_->Refresh();
    info_->repaint();
    modified_->repaint();
    grid_->viewport()->update();
}

QString TMainForm::GetCellText(int row, int column) const { return grid_->CellText(row, column); }

void TMainForm::SaveDocumentAs() {
    // While the hold lives, ReloadDocument puts itself off, so the document passed by reference
    // outlasts the dialog and FinishSave.
    const DocumentHold hold(*this);
    FinishSave(*this, RunSaveDialog(this, {*document_, printing_.Choices(), tabs_->currentIndex()}));
}

// The way to save without the file dialog: name and position come from the caller, and FinishSave
// ends both ways.
void TMainForm::SaveDocument(const QString& name, int position) {
    const DocumentHold hold(*this);
    FinishSave(*this, SaveDocumentTo(this, {*document_, printing_.Choices(), tabs_->currentIndex()}, name, position));
}

void TMainForm::ShowPrintDialog() {
    const DocumentHold hold(*this);
    // The same printing_ goes to the certificates dialog, and its choices go into every save, so a
    // change made to it here reaches them too.
    RunPrintDialog(this, *document_->GetCompetition(), tabs_->currentIndex(), printing_, document_->FileName());
}

void TMainForm::SelectNeighbourAgeClass(bool forward) {
    const int position = NeighbourTab(*tabs_, forward);
    if (position < 0) return;
    {
        // The signal is blocked because the refresh follows below by direct calls; otherwise the
        // grid would be set up twice.
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(position);
    }
    // Shows the new tab at once, before the grid is filled.
    tabs_->repaint();
    SetupGrid();
    UpdateInfo();
}

void TMainForm::DropFiles(const QList<QUrl>& urls) {
    const QString last = LastLocalFile(urls);
    if (last.isEmpty()) return;
    // Bringing the window up before the load means that boxes about the file appear over a visible
    // window.
    if (isMinimized()) {
        showNormal();
    } else {
        raise();
        activateWindow();
    }
    OpenDocument(last);
}

void TMainForm::AgeTabSetChange() {
    SetupGrid();
    UpdateInfo();
}

void TMainForm::FileOpenItemClick() {
    const QString name = RunOpenDialog(this);
    // An empty name leaves the present document open.
    if (!name.isEmpty()) OpenDocument(name);
}

void TMainForm::FileSaveAsItemClick() { SaveDocumentAs(); }

// A double click on either title line leads here as well as the menu entry.
void TMainForm::FileOptionsItemClick() {
    const DocumentHold hold(*this);
    TWettkampfDatenDlg dialog(this);
    dialog.Fill(*document_->GetCompetition());
    RunModal(dialog);
}

void TMainForm::FilePrintItemClick() { ShowPrintDialog(); }

void TMainForm::FileReloadItemClick() { ReloadDocument(); }

void TMainForm::FileFollowItemClick() {
    const auto* follow = findChild<QAction*>(QStringLiteral("FileFollowItem"));
    // If the menu entry cannot be found, following is switched on.
    follower_->SetEnabled(follow == nullptr || follow->isChecked());
}

// Goes through closeEvent, so the settings are written on this way out too.
void TMainForm::FileExitItemClick() { close(); }

void TMainForm::EditCopyItemClick() {
    // Each cell's text is fetched through GetCellText, so the clipboard gets the same text as the
    // grid gives for it.
    QGuiApplication::clipboard()->setText(
        SelectionText(grid_->SelectedCells(), [this](int row, int column) { return GetCellText(row, column); }));
}

void TMainForm::EditSearchItemClick() { search_->Open(); }
void TMainForm::ViewZoomInItemClick() { grid_->ZoomIn(); }
void TMainForm::ViewZoomOutItemClick() { grid_->ZoomOut(); }
void TMainForm::ViewZoomResetItemClick() { grid_->ZoomReset(); }

void TMainForm::HelpAboutItemClick() {
    TAboutBox box(this);
    RunModal(box);
}

// True makes the keyDown handler accept the event; for other keys it is left as it came.
bool TMainForm::DrawGridKeyDown(QKeyEvent& event) {
    switch (GridKeyCommandOf(event)) {
        case GridKeyCommand::kNextAgeClass: SelectNeighbourAgeClass(true); return true;
        case GridKeyCommand::kPreviousAgeClass: SelectNeighbourAgeClass(false); return true;
        case GridKeyCommand::kCopy: EditCopyItemClick(); return true;
        case GridKeyCommand::kNone: break;
    }
    return false;
}

// Connected to currentCellMoved, so moves by keyboard count too: the counter includes the current
// row.
void TMainForm::DrawGridClick() { UpdateInfo(); }

void TMainForm::FirstGridPaint() {
    // A benchmark run skips the icons, whose loading would add to the measured work.
    if (!BenchmarkAfterFirstPaint(*this)) ShowIconsSoon(*this);
}

void TMainForm::ShowHint(const QString& hint) { statusLine_->setText(hint); }

void TMainForm::ShowNotice(const QString& text) { ShowPassingNotice(*statusLine_, text); }

bool TMainForm::event(QEvent* event) {
    // Menu entries report their hints as status tips; the status line shows
    // them itself instead of the status bar's passing message.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // An empty tip means that no menu entry is pointed at any more, so the hint of the element
        // under the mouse returns.
        ShowHint(tip.isEmpty() ? hints_->CurrentHint() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Written before the base class handles the close, while the window still stands as the user
    // left it.
    WriteSettings(*this);
    QMainWindow::closeEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptance here Qt sends no drop event, so a drag of web links alone is turned away.
    if (OffersLocalFile(*event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    // Copied out first: loading may open boxes with their own event loop, and the list must not
    // depend on the event's data through that time.
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    DropFiles(urls);
}

QMenu* TMainForm::createPopupMenu() {
    // The tool bar stays: no menu to hide it.
    return nullptr;
}

}  // namespace vivure::viewer
