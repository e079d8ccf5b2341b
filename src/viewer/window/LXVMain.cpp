#include "viewer/window/LXVMain.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "model/Competition.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/About.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/LXVProp.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/grid/ResultRowsProxy.h"
#include "viewer/grid/SearchBar.h"
#include "viewer/grid/SelectionCopy.h"
#include "viewer/settings/RecentFiles.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/AccessibleTabBar.h"
#include "viewer/window/CommandIcons.h"
#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/FirstPaintBenchmark.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/MainWindowBars.h"
#include "viewer/window/MainWindowTables.h"
#include "viewer/window/ProgramIcon.h"
#include "viewer/window/ProgramInfo.h"
#include "viewer/window/SaveCommands.h"
#include "viewer/window/TitleLabel.h"
#include "viewer/window/ViewShortcuts.h"

namespace vivure::viewer {
namespace {

constexpr int kTabSetHeight = 26;

// A tab text shows "&" as it is, not as an access key.
QString TabText(QString name) { return name.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

QString DocumentCaption(const QString& name) {
    QString lower = name.toLower();
    // "[*]" would be taken for the modified mark.
    lower.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return QStringLiteral("%1 - %2").arg(QString::fromUtf8(kApplicationTitle), lower);
}

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) { FormCreate(arguments); }

TMainForm::~TMainForm() {
    // FormDestroy: no more drops, and the model's messages go nowhere again.
    setAcceptDrops(false);
    RemoveModelBridge();
    grid_->ShowAgeClass(nullptr, true);
    document_.reset();
}

void TMainForm::FormCreate(const QStringList& arguments) {
    InstallAccessibleTabBar();
    NameControl(this, QStringLiteral("MainForm"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    SetHint(this, QString::fromUtf8(kProgramHint));
    setMinimumSize(200, 150);
    ReadSettings(*this);
    BuildMenus();
    BuildToolBar();
    BuildClientArea();
    BuildStatusBar();
    hints_ = new HintTracker([this](const QString& hint) { ShowHint(hint); }, this);

    follower_ = new FileFollower(this);
    reloadRetry_ = new QTimer(this);
    reloadRetry_->setSingleShot(true);
    reloadRetry_->setInterval(FileFollower::kDefaultSettleMs);
    connect(reloadRetry_, &QTimer::timeout, this, Guarded([this](auto&&...) { ReloadDocument(); }));
    connect(follower_, &FileFollower::FileChanged, this, Guarded([this] { ReloadDocument(); }));
    if (QAction* follow = findChild<QAction*>(QStringLiteral("FileFollowItem"))) {
        follow->setCheckable(true);
        follow->setChecked(true);
    }

    InstallModelBridge(this, activity_);
    const bool named = !arguments.isEmpty() && QFileInfo(arguments.first()).isFile();
    OpenDocument(named ? arguments.first() : QString::fromUtf8(kUnnamedDocument));
    setAcceptDrops(true);
    // The cursor keys and Ctrl+N / Ctrl+V belong to the grid from the start.
    grid_->setFocus();
}

void TMainForm::BuildMenus() {
    BuildMenuBar(*this);
    auto* exit = findChild<QAction*>(QStringLiteral("FileExitItem"));
    if (auto* menu = exit ? qobject_cast<QMenu*>(exit->parent()) : nullptr)
        recent_ = new RecentFilesMenu(*menu, exit, [this](const QString& path) { OpenDocument(path); });
}

void TMainForm::BuildToolBar() { BuildSpeedBar(*this); }

void TMainForm::BuildClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    label1_ = new TitleLabel(QStringLiteral("Label1"), QStringLiteral("Titel des Wettkampfes - Einzelmeisterschaften"),
                             client);
    label2_ = new TitleLabel(QStringLiteral("Label2"), QStringLiteral("Veranstalter des Wettkampfes"), client);
    for (TitleLabel* label : {label1_, label2_})
        connect(label, &TitleLabel::doubleClicked, this, Guarded([this] { FileOptionsItemClick(); }));

    tabs_ = new QTabBar(client);
    NameControl(tabs_, QStringLiteral("AgeTabSet"));
    SetHint(tabs_, QStringLiteral("Altersklasse auswählen"));
    QFont tabFont = QApplication::font();
    tabFont.setPointSize(8);
    tabs_->setFont(tabFont);
    tabs_->setFixedHeight(kTabSetHeight);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(true);
    for (const char* text : kDesignTabs) tabs_->addTab(QString::fromUtf8(text));
    connect(tabs_, &QTabBar::currentChanged, this, Guarded([this](int) { AgeTabSetChange(); }));

    search_ = new SearchBar(client);
    grid_ = new ResultGrid(client);
    SetHint(grid_, QStringLiteral("Anzeige der Altersklasse"));
    connect(grid_, &ResultGrid::keyDown, this, Guarded([this](QKeyEvent* event) {
                if (DrawGridKeyDown(*event)) event->accept();
            }));
    connect(grid_, &ResultGrid::currentCellMoved, this, Guarded([this] { DrawGridClick(); }));
    connect(grid_, &ResultGrid::firstPainted, this, Guarded([this] { FirstGridPaint(); }));

    connect(search_, &SearchBar::searchChanged, this, Guarded([this](const QString& text) {
                grid_->SetSearchText(text);
                UpdateInfo();
            }));
    connect(search_, &SearchBar::closed, this, Guarded([this] { grid_->setFocus(); }));
    AddViewShortcuts(*this, *grid_, *search_);

    layout->addWidget(label1_);
    layout->addWidget(label2_);
    layout->addWidget(tabs_);
    layout->addWidget(search_);
    layout->addWidget(grid_, 1);
    setCentralWidget(client);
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
    std::unique_ptr<TLXFile> document;
    {
        MessageBatch batch;
        document = std::make_unique<TLXFile>(this, QFile::encodeName(name).toStdString());
        batch.Finish();
    }
    TakeDocument(std::move(document), nullptr);
    follower_->Follow(name);
    if (recent_ && QFileInfo(name).isFile()) recent_->Add(name);
}

void TMainForm::ReloadDocument() {
    // A dialog or box may hold the competition that the reload would free.
    if (documentHolds_ > 0 || QApplication::activeModalWidget() != nullptr) {
        reloadRetry_->start();
        return;
    }
    const QString name = QFile::decodeName(QByteArray::fromStdString(document_->FileName()));
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    std::unique_ptr<TLXFile> document;
    QStringList messages;
    if (QFileInfo(name).isFile()) {
        const CollectedMessages collected;
        document = std::make_unique<TLXFile>(this, QFile::encodeName(name).toStdString());
        messages = collected.Texts();
    } else {
        messages.append(QStringLiteral("Datei nicht gefunden"));
    }
    // A file caught while it is written loads with a message or not at all:
    // the last complete state stays on the screen.
    if (!document || document->LoadFailed() || !messages.isEmpty()) {
        const QString reason = messages.isEmpty() ? QString() : messages.first().section(QLatin1Char('\n'), 0, 0);
        ShowHint(QStringLiteral("nicht aktualisiert %1: %2").arg(time, reason));
        return;
    }
    const ViewPlace place = CaptureViewPlace(*document_, *tabs_, *grid_);
    TakeDocument(std::move(document), &place);
    ShowHint(QStringLiteral("aktualisiert %1").arg(time));
}

void TMainForm::TakeDocument(std::unique_ptr<TLXFile> document, const ViewPlace* place) {
    // The old document goes only after the grid has let go of its age class.
    std::unique_ptr<TLXFile> previous = std::exchange(document_, std::move(document));
    // Should the refresh end in an exception, the grid lets go of the old
    // document's age class before that document goes.
    struct ReleaseOnUnwind {
        ResultGrid& grid;
        int exceptions = std::uncaught_exceptions();
        ~ReleaseOnUnwind() {
            if (std::uncaught_exceptions() > exceptions) grid.ShowAgeClass(nullptr, true);
        }
    } release{*grid_};
    setWindowTitle(DocumentCaption(QFile::decodeName(QByteArray::fromStdString(document_->FileName()))));
    if (!document_->GetCompetition()) {
        SetupGrid();
        return;
    }
    ShowTitles();
    FillAgeTabs();
    if (place) {
        QStringList names;
        FillAgeClassNames(document_->GetCompetition(), names);
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(TabPositionFor(*place, names));
    }
    SetupGrid();
    if (place) RestoreGridPlace(*place, *grid_);
    UpdateInfo();
}

void TMainForm::ShowTitles() {
    const Competition& competition = *document_->GetCompetition();
    const QString kind = competition.IsIndividual() ? QStringLiteral("Einzelwettbewerbe")
                                                    : QStringLiteral("Mannschaftswettbewerbe");
    label1_->setText(QStringLiteral("%1 - %2").arg(OemToWin(competition.Title()), kind));
    label2_->setText(OemToWin(competition.Organiser()));
    label1_->repaint();
    label2_->repaint();
}

void TMainForm::FillAgeTabs() {
    int position = tabs_->currentIndex();
    QStringList names;
    FillAgeClassNames(document_->GetCompetition(), names);
    // A selection made here is no user change.
    const QSignalBlocker blocker(tabs_);
    tabs_->setUpdatesEnabled(false);
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    for (const QString& name : names) tabs_->addTab(TabText(name));
    if (position >= tabs_->count()) position = tabs_->count() - 1;
    tabs_->setCurrentIndex(std::max(position, 0));
    tabs_->setUpdatesEnabled(true);
}

void TMainForm::SetupGrid() {
    const AgeClass* ageClass = document_ ? document_->AgeClassAt(tabs_->currentIndex()) : nullptr;
    const bool individual = ageClass && document_->GetCompetition()->IsIndividual();
    grid_->ShowAgeClass(ageClass, individual);
}

void TMainForm::UpdateInfo() {
    if (!document_ || !document_->GetCompetition()) return;
    const AgeClass* ageClass = document_->AgeClassAt(tabs_->currentIndex());
    if (!ageClass) return;
    modified_->setText(document_->Modified() ? QStringLiteral("Geändert") : QString());
    // What is shown: the participants the search leaves.
    const int participants = grid_->ShownParticipants();
    const int32_t total = MatchingParticipants(*document_->GetCompetition(), grid_->SearchText());
    const int row = grid_->CurrentRow();
    if (participants > 0 && row <= participants)
        info_->setText(QStringLiteral("%1/%2/%3").arg(row).arg(participants).arg(total));
    else
        info_->setText(QStringLiteral("%1/%2").arg(participants).arg(total));
    SetHint(grid_, QStringLiteral("Anzeige der Altersklasse %1 (%2 - %3)")
                       .arg(OemToWin(ageClass->Name()))
                       .arg(ageClass->BirthYearFrom())
                       .arg(ageClass->BirthYearTo()));
    hints_->Refresh();
    info_->repaint();
    modified_->repaint();
    grid_->viewport()->update();
}

QString TMainForm::GetCellText(int row, int column) const { return grid_->CellText(row, column); }

void TMainForm::SaveDocumentAs() {
    const DocumentHold hold(*this);
    RunSaveDialog(this, document_ ? document_->GetCompetition() : nullptr,
                  document_ ? QFile::decodeName(QByteArray::fromStdString(document_->FileName())) : QString());
}

void TMainForm::SaveDocument(const QString& name, int position) {
    const DocumentHold hold(*this);
    SaveCompetitionAs(this, document_ ? document_->GetCompetition() : nullptr, name, position);
}

void TMainForm::ShowPrintDialog() {
    const DocumentHold hold(*this);
    RunPrintDialog(this, *document_->GetCompetition(), tabs_->currentIndex(), printing_);
}

void TMainForm::SelectNeighbourAgeClass(bool forward) {
    const int count = tabs_->count();
    if (count == 0) return;
    int position = tabs_->currentIndex() + (forward ? 1 : -1);
    if (position >= count) position = 0;
    if (position < 0) position = count - 1;
    {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(position);
    }
    tabs_->repaint();
    SetupGrid();
    UpdateInfo();
}

void TMainForm::DropFiles(const QList<QUrl>& urls) {
    QString last;
    for (const QUrl& url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) last = url.toLocalFile();
    if (last.isEmpty()) return;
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
    const auto dialog = MakeOpenDialog(this, LastFolder(FolderKind::kOpen));
    if (RunModal(*dialog) != QDialog::Accepted) return;
    const QString name = FirstSelectedFile(*dialog);
    if (name.isEmpty()) return;
    SetLastFolder(FolderKind::kOpen, QFileInfo(name).absolutePath());
    OpenDocument(name);
}

void TMainForm::FileSaveAsItemClick() { SaveDocumentAs(); }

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
    follower_->SetEnabled(follow == nullptr || follow->isChecked());
}

void TMainForm::FileExitItemClick() { close(); }

void TMainForm::EditCopyItemClick() {
    QGuiApplication::clipboard()->setText(
        SelectionText(grid_->SelectedCells(), [this](int row, int column) { return GetCellText(row, column); }));
}

void TMainForm::HelpAboutItemClick() {
    TAboutBox box(this);
    RunModal(box);
}

bool TMainForm::DrawGridKeyDown(QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() &
                                            (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
            case Qt::Key_N: SelectNeighbourAgeClass(true); return true;
            case Qt::Key_V: SelectNeighbourAgeClass(false); return true;
            default: break;
        }
    }
    // The grid's own copy would take the current cell alone.
    if (event.matches(QKeySequence::Copy)) {
        EditCopyItemClick();
        return true;
    }
    return false;
}

void TMainForm::DrawGridClick() { UpdateInfo(); }

void TMainForm::FirstGridPaint() {
    if (QuitIfBenchmarkAfterFirstPaint()) return;
    // Reading the icon's pictures loads Qt's image plugins: not before the results are on screen.
    QTimer::singleShot(0, this, Guarded([this] {
                           setWindowIcon(ProgramIcon());
                           ShowCommandIcons(*this);
                       }));
}

void TMainForm::ShowHint(const QString& hint) { statusLine_->setText(hint); }

bool TMainForm::event(QEvent* event) {
    // Menu entries report their hints as status tips; the status line shows
    // them itself instead of the status bar's passing message.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        ShowHint(tip.isEmpty() ? hints_->CurrentHint() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    WriteSettings(*this);
    QMainWindow::closeEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    DropFiles(urls);
}

QMenu* TMainForm::createPopupMenu() {
    // The tool bar stays: no menu to hide it.
    return nullptr;
}

}  // namespace vivure::viewer
