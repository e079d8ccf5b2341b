/*
 * Runs the main window: it opens a competition file, shows one age class at a time as a table and
 * passes saving, printing and copying on. FormCreate builds the widgets from the tables below and
 * then opens the first document. A change of tab leads to SetupGrid, which sizes the grid model,
 * and then to UpdateInfo, which fills the status panels; the cell texts are fetched from document_
 * through GetCellText when painted. Handlers called by Qt are wrapped so that an exception ends in
 * the error box.
 */
#include "viewer/LXVMain.h"

#include <algorithm>
#include <array>

#include "viewer/ProgramIcon.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/Competition.h"
#include "output/CellTexts.h"
#include "output/PdfReport.h"
#include "viewer/About.h"
#include "viewer/AccessibleTabBar.h"
#include "viewer/AgeClassTableModel.h"
#include "viewer/DErgeb.h"
#include "viewer/DialogSupport.h"
#include "viewer/ExceptionHandler.h"
#include "viewer/FileDialogs.h"
#include "viewer/GridPainting.h"
#include "viewer/HintTracker.h"
#include "viewer/LXVProp.h"
#include "viewer/ModelBridge.h"
#include "viewer/OptHTML.h"
#include "viewer/ProgramInfo.h"
#include "viewer/WindowHooks.h"

namespace vivure::viewer {
namespace {

constexpr int kToolBarHeight = 30;
constexpr int kTitleHeight = 16;
constexpr int kTabSetHeight = 26;
constexpr int kStatusBarHeight = 22;
constexpr int kRowHeight = 20;

using Handler = void (TMainForm::*)();

// One row makes one action. A separator has neither name nor handler, so BuildMenus must test the
// name before it uses the rest.
struct MenuEntry {
    int menu;  // index into kMenus
    const char* name;
    const char* text;
    const char* shortcut;  // portable text, empty for none
    const char* hint;
    bool visible;
    Handler handler;
};

// The position in kMenus is the number that MenuEntry::menu refers to; a title put in between
// shifts the entries behind it.
struct MenuTitle {
    const char* text;
    const char* hint;
};

constexpr std::array<MenuTitle, 3> kMenus = {{
    {"&Datei", "Dateibefehle"},
    {"&Bearbeiten", "Befehle zum Bearbeiten"},
    {"&Hilfe", "Hilfe zum Programm"},
}};

// nullptr as name: a separator.
const std::array<MenuEntry, 8> kMenuEntries = {{
    {0, "FileOpenItem", "Ö&ffnen...", "F3", "Existierende Wettkampfdatei öffnen", true, &TMainForm::FileOpenItemClick},
    {0, "FileSaveAsItem", "&Speichern unter...", "", "Wettkampf in einer anderen Datei speichern", true,
     &TMainForm::FileSaveAsItemClick},
    {0, "FileOptionsItem", "&Wettkampfdaten....", "", "Informationen über die Wettkampfdatei", true,
     &TMainForm::FileOptionsItemClick},
    {0, "FilePrintItem", "&Drucken...", "F4", "Drucken", false, &TMainForm::FilePrintItemClick},
    {0, nullptr, "", "", "", true, nullptr},
    {0, "FileExitItem", "&Beenden", "Alt+X", "Programm beenden", true, &TMainForm::FileExitItemClick},
    {1, "EditCopyItem", "&Kopieren", "Ctrl+Ins", "In die Zwischenablage kopieren", true, &TMainForm::EditCopyItemClick},
    {2, "HelpAboutItem", "Inf&o...", "", "Info über das Programm", true, &TMainForm::HelpAboutItemClick},
}};

// The hint is split by ShortHint and LongHint into the tool tip and the status line's text.
struct ToolButtonEntry {
    const char* name;
    const char* text;
    const char* hint;
    bool gapBefore;
    Handler handler;
};

const std::array<ToolButtonEntry, 6> kToolButtons = {{
    {"AboutButton", "Über", "Über|", false, &TMainForm::HelpAboutItemClick},
    {"OpenButton", "Öffnen", "Datei öffnen|", true, &TMainForm::FileOpenItemClick},
    {"SaveButton", "Speichern", "Datei speichern|", false, &TMainForm::FileSaveAsItemClick},
    {"OptionsButton", "Einstellungen", "Einstellungen|", true, &TMainForm::FileOptionsItemClick},
    {"CopyButton", "Kopieren", "Kopieren|", false, &TMainForm::EditCopyItemClick},
    {"ExitButton", "Beenden", "Beenden|", true, &TMainForm::FileExitItemClick},
}};

// The design text stands in the panel until the first update replaces it.
struct Panel {
    const char* name;
    const char* designText;
    int width;  // 0: fills the rest
    const char* hint;
};

// BuildStatusBar assigns the labels to members by position, so a change of this order must be made
// there too.
constexpr std::array<Panel, 4> kPanels = {{
    {"StatusLine", kProgramHint, 0, "Anzeige für Programmhinweise"},
    {"InfoIndicator", "1/15/100", 85, "Anzeige von Infos z.B. Teilnehmeranzahl in Altersklasse und Wettkampf"},
    {"ModifiedIndicator", "Unverändert", 77, "Anzeige, ob die Datei geändert wurde"},
    {"ActivityIndicator", "Bereit", 49, "Anzeige über den Programmstatus"},
}};

// Stand in the tab bar until FillAgeTabs replaces them with the names from a competition.
constexpr std::array<const char*, 10> kDesignTabs = {
    "AK 12w",
    "AK 12m",
    "AK 13/14w",
    "AK 13/14m",
    "AK 15/16w",
    "AK 15/16m",
    "AK 17/18w",
    "AK 17/18m",
    "Offene Altersklasse (w)",
    "Offene Altersklasse (m)",
};

QFont TextFont(int pointSize, bool bold) {
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// A tab text shows "&" as it is, not as an access key.
QString TabText(QString name) { return name.replace(QLatin1Char('&'), QStringLiteral("&&")); }

QLabel* MakeTitleLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    NameControl(label, name);
    // The titles come from the competition file; as plain text, characters such as "<" are shown
    // and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(TextFont(10, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setFixedHeight(kTitleHeight);
    return label;
}

}  // namespace

QString DocumentCaption(const QString& name) {
    QString lower = name.toLower();
    // "[*]" would be taken for the modified mark.
    lower.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // Both texts go into one arg call, so a "%1" or "%2" within the file name is not replaced in
    // turn.
    return QStringLiteral("%1 - %2").arg(QString::fromUtf8(kApplicationTitle), lower);
}

QFont GridFont() {
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    // Qt silently takes another family when Courier New is not installed. The columns are sized by
    // the point size, so the replacement must have a fixed pitch too; its size is set again
    // because the system font brings its own.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    return font;
}

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) { FormCreate(arguments); }

TMainForm::~TMainForm() {
    // FormDestroy: no more drops, and the model's messages go nowhere again.
    setAcceptDrops(false);
    // The bridge was given this window and its activity label, so it has to go while both still
    // exist; the label is deleted only later, by the base class.
    RemoveModelBridge();
    document_.reset();
}

// The order matters. The hint tracker writes to the status line, so it follows BuildStatusBar;
// OpenDocument comes after the bridge, which takes the loader's messages, and after the tracker,
// which UpdateInfo refreshes.
void TMainForm::FormCreate(const QStringList& arguments) {
    InstallAccessibleTabBar();
    NameControl(this, QStringLiteral("MainForm"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    SetHint(this, QString::fromUtf8(kProgramHint));
    resize(696, 476);
    setMinimumSize(200, 150);
    move(278, 234);
    BuildMenus();
    BuildToolBar();
    BuildClientArea();
    BuildStatusBar();
    hints_ = new HintTracker([this](const QString& hint) { ShowHint(hint); }, this);
    // With the variable set to 1 the program ends by itself once the grid is first painted; see
    // FirstGridPaint.
    exitAfterFirstPaint_ = qEnvironmentVariableIntValue("VIVURE_EXIT_AFTER_FIRST_PAINT") == 1;

    InstallModelBridge(this, activity_);
    // An argument that names no existing file is passed over and the unnamed document is opened
    // instead.
    const bool named = !arguments.isEmpty() && QFileInfo(arguments.first()).isFile();
    OpenDocument(named ? arguments.first() : QString::fromUtf8(kUnnamedDocument));
    setAcceptDrops(true);
    // The cursor keys and Ctrl+N / Ctrl+V belong to the grid from the start.
    grid_->setFocus();
}

void TMainForm::BuildMenus() {
    std::array<QMenu*, kMenus.size()> menus{};
    for (std::size_t i = 0; i < kMenus.size(); ++i) {
        menus[i] = menuBar()->addMenu(QString::fromUtf8(kMenus[i].text));
        menus[i]->menuAction()->setStatusTip(QString::fromUtf8(kMenus[i].hint));
    }
    for (const MenuEntry& entry : kMenuEntries) {
        QMenu* menu = menus[static_cast<std::size_t>(entry.menu)];
        if (!entry.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromUtf8(entry.name));
        action->setStatusTip(QString::fromUtf8(entry.hint));
        if (*entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut), QKeySequence::PortableText));
        // If the print entry became visible, its F4 would compete with the QShortcut below, and Qt
        // runs neither of two equal shortcuts. One of them would have to go.
        action->setVisible(entry.visible);
        const Handler handler = entry.handler;
        // triggered passes a checked state that the handlers do not take, hence the lambda with an
        // ignored bool.
        connect(action, &QAction::triggered, this, Guarded([this, handler](bool) { (this->*handler)(); }));
    }
    // A hidden entry takes no keys; its shortcut works all the same.
    auto* print = new QShortcut(QKeySequence(QStringLiteral("F4")), this);
    print->setObjectName(QStringLiteral("FilePrintShortcut"));
    connect(print, &QShortcut::activated, this, Guarded([this] { FilePrintItemClick(); }));
}

void TMainForm::BuildToolBar() {
    auto* bar = addToolBar(QStringLiteral("SpeedBar"));
    NameControl(bar, QStringLiteral("SpeedBar"));
    SetHint(bar, QStringLiteral("|"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kToolBarHeight);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButtonEntry& entry : kToolButtons) {
        if (entry.gapBefore) {
            // An empty widget of fixed width serves as the gap, because a separator would draw a
            // line.
            auto* gap = new QWidget(bar);
            gap->setFixedWidth(8);
            bar->addWidget(gap);
        }
        const QString hint = QString::fromUtf8(entry.hint);
        QAction* action = bar->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromUtf8(entry.name) + QStringLiteral("Action"));
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        // The bar makes the button itself when the action is added. Name and hint must be set on
        // that widget as well, since those of the action do not reach it.
        QWidget* button = bar->widgetForAction(action);
        NameControl(button, QString::fromUtf8(entry.name));
        SetHint(button, hint);
        const Handler handler = entry.handler;
        connect(action, &QAction::triggered, this, Guarded([this, handler](bool) { (this->*handler)(); }));
    }
}

void TMainForm::BuildClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    label1_ = MakeTitleLabel(client, QStringLiteral("Label1"),
                             QStringLiteral("Titel des Wettkampfes - Einzelmeisterschaften"));
    label2_ = MakeTitleLabel(client, QStringLiteral("Label2"), QStringLiteral("Veranstalter des Wettkampfes"));
    label1_->installEventFilter(this);
    label2_->installEventFilter(this);

    tabs_ = new QTabBar(client);
    NameControl(tabs_, QStringLiteral("AgeTabSet"));
    SetHint(tabs_, QStringLiteral("Altersklasse auswählen"));
    tabs_->setFont(TextFont(8, false));
    tabs_->setFixedHeight(kTabSetHeight);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(true);
    for (const char* text : kDesignTabs) tabs_->addTab(QString::fromUtf8(text));
    // Connected only after the design tabs are in: the first addTab already changes the current
    // tab, and AgeTabSetChange would then run without model_ and grid_.
    connect(tabs_, &QTabBar::currentChanged, this, Guarded([this](int) { AgeTabSetChange(); }));

    model_ = new AgeClassTableModel([this](int row, int column) { return GetCellText(row, column); }, this);
    grid_ = new QTableView(client);
    NameControl(grid_, QStringLiteral("DrawGrid"));
    SetHint(grid_, QStringLiteral("Anzeige der Altersklasse"));
    const QFont font = GridFont();
    grid_->setFont(font);
    grid_->setFrameShape(QFrame::NoFrame);
    // The own headers are set before the model, so that setModel connects them to it.
    grid_->setHorizontalHeader(new GridHeaderView(Qt::Horizontal, grid_));
    grid_->setVerticalHeader(new GridHeaderView(Qt::Vertical, grid_));
    grid_->setModel(model_);
    grid_->setItemDelegate(new GridCellDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->setWordWrap(false);
    grid_->setShowGrid(true);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (QHeaderView* header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
        header->setFont(font);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // Qt's usual minimum could widen a narrow column beyond the width SetupGrid gives it.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    grid_->horizontalHeader()->setFixedHeight(kRowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // A first width, as for an individual competition; SetupGrid sets it again once the kind of
    // competition is known.
    grid_->verticalHeader()->setFixedWidth(ColumnWidthOfKind(0, true) * font.pointSize());
    // The corner is a button that QTableView makes for itself, so it is found by its type. Its
    // text is asked for at painting time and follows the model without a further call.
    if (auto* corner = grid_->findChild<QAbstractButton*>()) {
        corner->setFont(font);
        new GridCornerPainter(corner, [this] { return model_->CornerText(); });
    }
    grid_->installEventFilter(this);
    // A scroll area paints on its viewport, so the first paint is seen there, while key presses
    // arrive at the grid itself.
    grid_->viewport()->installEventFilter(this);
    // Must follow setModel, which gives the view a new selection model; a connection to an earlier
    // one would report nothing.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex&, const QModelIndex&) { DrawGridClick(); }));

    layout->addWidget(label1_);
    layout->addWidget(label2_);
    layout->addWidget(tabs_);
    layout->addWidget(grid_, 1);
    setCentralWidget(client);
}

void TMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setFixedHeight(kStatusBarHeight);
    std::array<QLabel*, kPanels.size()> labels{};
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        const Panel& panel = kPanels[i];
        auto* label = new QLabel(QString::fromUtf8(panel.designText), bar);
        NameControl(label, QString::fromUtf8(panel.name));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        SetHint(label, QString::fromUtf8(panel.hint));
        // The panel of width 0 stretches over what the fixed ones leave. Those are permanent
        // widgets and stand at the right end.
        if (panel.width == 0) {
            bar->addWidget(label, 1);
        } else {
            label->setFixedWidth(panel.width);
            bar->addPermanentWidget(label);
        }
        labels[i] = label;
    }
    statusLine_ = labels[0];
    info_ = labels[1];
    modified_ = labels[2];
    activity_ = labels[3];
}

void TMainForm::OpenDocument(const QString& name) {
    // The new document is made before the old one goes, so that a repaint
    // while the loader's messages are shown still finds a document.
    MessageBatch batch;
    // If loading throws, document_ has not been touched and the old document stays open.
    auto document = std::make_unique<TLXFile>(this, QFile::encodeName(name).toStdString());
    document_ = std::move(document);
    batch.Finish();
    setWindowTitle(DocumentCaption(name));
    if (document_->GetCompetition()) {
        ShowTitles();
        // The tabs come before the grid, because SetupGrid shows the class of the current tab, and
        // UpdateInfo comes last, because it reads the row that SetupGrid has chosen.
        FillAgeTabs();
        SetupGrid();
        UpdateInfo();
    }
}

void TMainForm::ShowTitles() {
    // Needs a document with a competition; OpenDocument checks this before the call.
    const Competition& competition = *document_->GetCompetition();
    const QString kind = competition.IsIndividual() ? QStringLiteral("Einzelwettbewerbe")
                                                    : QStringLiteral("Mannschaftswettbewerbe");
    label1_->setText(QStringLiteral("%1 - %2").arg(OemToWin(competition.Title()), kind));
    label2_->setText(OemToWin(competition.Organiser()));
    label1_->repaint();
    label2_->repaint();
}

void TMainForm::FillAgeTabs() {
    // The position is kept, not the name: with tab 7 selected and only 4 classes in the new file,
    // tab 3 is selected. It must be read before the tabs are removed.
    int position = tabs_->currentIndex();
    QStringList names;
    FillAgeClassNames(document_->GetCompetition(), names);
    // A selection made here is no user change.
    const QSignalBlocker blocker(tabs_);
    tabs_->setUpdatesEnabled(false);
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    for (const QString& name : names) tabs_->addTab(TabText(name));
    if (position >= tabs_->count()) position = tabs_->count() - 1;
    // Without any class the position would be -1; Qt ignores index 0 in an empty bar. Since the
    // signals are blocked, the caller has to update the grid itself.
    tabs_->setCurrentIndex(std::max(position, 0));
    tabs_->setUpdatesEnabled(true);
}

void TMainForm::SetupGrid() {
    // Read before Resize, whose model reset clears the current cell.
    const QModelIndex current = grid_->currentIndex();
    // Row and column count as in the grid, one more than in the model. Without a current cell row
    // 0 and column 1 are taken, and the limits below turn them into the first cell.
    const int row = current.isValid() ? current.row() + 1 : 0;
    const int column = current.isValid() ? current.column() + 1 : 1;
    const AgeClass* ageClass = document_ ? document_->AgeClassAt(tabs_->currentIndex()) : nullptr;
    if (!ageClass) {
        // Without an age class the table is emptied, so that no cell asks for a text.
        model_->Resize(0, 0);
        return;
    }
    const bool individual = document_->GetCompetition()->IsIndividual();
    const int columns = GridColumnCount(individual, ageClass->UsedDisciplineCount(), ageClass->HasHlw());
    const int participants = ageClass->Count();
    // The heading row, one row for each participant and one more behind them: 5 participants give
    // 7 grid rows, of which the model shows 6.
    model_->Resize(participants + 2, columns);

    const int pointSize = grid_->font().pointSize();
    grid_->verticalHeader()->setFixedWidth(ColumnWidthOfKind(0, individual) * pointSize);
    QHeaderView* header = grid_->horizontalHeader();
    for (int c = 1; c < columns; ++c) {
        int kind = c;
        // The HLW column is the last one, wherever that falls, so its kind cannot be taken from
        // its position as with the others.
        if (ageClass->HasHlw() && c == columns - 1) kind = HlwColumnKind(individual);
        // Grid column c is section c - 1, because column 0 is the vertical header.
        header->resizeSection(c - 1, ColumnWidthOfKind(kind, individual) * pointSize);
    }
    // Keeps the place as far as it exists: from row 9 a change to a class with 5 participants
    // leads to row 6, the last one.
    const int newRow = std::min(std::max(row, 1), participants + 1);
    const int newColumn = std::min(std::max(column, 1), columns - 1);
    // After the reset this is a change of the current cell, so UpdateInfo already runs from here
    // through DrawGridClick.
    grid_->setCurrentIndex(model_->index(newRow - 1, newColumn - 1));
    grid_->viewport()->update();
}

int TMainForm::CurrentGridRow() const {
    const QModelIndex current = grid_->currentIndex();
    // 0 is the heading row, which can never be current, and so stands for no cell.
    return current.isValid() ? current.row() + 1 : 0;
}

void TMainForm::UpdateInfo() {
    if (!document_ || !document_->GetCompetition()) return;
    const AgeClass* ageClass = document_->AgeClassAt(tabs_->currentIndex());
    if (!ageClass) return;
    modified_->setText(document_->Modified() ? QStringLiteral("Geändert") : QString());
    const int participants = ageClass->Count();
    const int32_t total = document_->GetCompetition()->TotalParticipants();
    const int row = CurrentGridRow();
    // Row 3 of 12 participants with 87 in all gives "3/12/87". On the extra row 13 there is no
    // participant to count, and the text is "12/87".
    if (participants > 0 && row <= participants)
        info_->setText(QStringLiteral("%1/%2/%3").arg(row).arg(participants).arg(total));
    else
        info_->setText(QStringLiteral("%1/%2").arg(participants).arg(total));
    SetHint(grid_, QStringLiteral("Anzeige der Altersklasse %1 (%2 - %3)")
                       .arg(OemToWin(ageClass->Name()))
                       .arg(ageClass->BirthYearFrom())
                       .arg(ageClass->BirthYearTo()));
    // The grid's hint has just changed; the tracker may still be showing the old one.
    hints_->Refresh();
    info_->repaint();
    modified_->repaint();
    grid_->viewport()->update();
}

// Row and column count as in the grid, 0 being the headings. Painting and copying both come
// through here, so the clipboard gets the same texts as the screen.
QString TMainForm::GetCellText(int row, int column) const {
    if (!document_) return {};
    const AgeClass* ageClass = document_->AgeClassAt(tabs_->currentIndex());
    if (!ageClass) return {};
    const bool individual = document_->GetCompetition()->IsIndividual();
    // Compares with the size last given to Resize, so the HLW column is found only after SetupGrid
    // has run for the current class. Its key is given directly, since its position would lead to
    // another kind.
    if (ageClass->HasHlw() && column == model_->GridColumns() - 1)
        return OemToWin(AgeClassCellText(*ageClass, row, "HLW"));
    return OemToWin(AgeClassCellText(*ageClass, row, ColumnKeyOfKind(column, individual)));
}

void TMainForm::SaveDocumentAs() {
    const auto dialog = MakeSaveDialog(this);
    if (RunModal(*dialog) != QDialog::Accepted) return;
    const QString name = FirstSelectedFile(*dialog);
    if (name.isEmpty()) return;
    SaveDocument(name, SelectedFilterPosition(*dialog));
}

void TMainForm::SaveDocument(const QString& name, int position) {
    // No filter at that position means no known format, and nothing is written.
    const SaveFilter* filter = SaveFilterAt(position);
    if (!filter || !document_ || !document_->GetCompetition()) return;
    Competition& competition = *document_->GetCompetition();
    ExportOptions options;
    if (filter->step == SaveStep::kHtmlOptionsFirst) {
        TOptHTMLDlg dialog(this);
        // Cancelling the HTML options cancels the saving; up to here no file has been touched.
        if (RunModal(dialog) != QDialog::Accepted) return;
        options.Html = dialog.Settings();
    }
    if (filter->step == SaveStep::kPdfInfoFirst) options.Pdf = StandardPdfDocumentInfo(competition);
    MessageBatch batch;
    {
        // The block ends the busy state before Finish, so it is over by the time the collected
        // messages are dealt with.
        BusyPhase busy;
        SaveCompetition(QFile::encodeName(name).toStdString(), competition, filter->format, options);
    }
    batch.Finish();
}

void TMainForm::ShowPrintDialog() {
    // Needs a document with a competition, which the dialog and the print service both get by
    // reference.
    Competition& competition = *document_->GetCompetition();
    TErgebnisDruckDlg dialog(this, competition, tabs_->currentIndex(), printing_);
    dialog.setWindowTitle(QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"));
    if (RunModal(dialog) == QDialog::Accepted) printing_.Print(competition, dialog.Target());
}

void TMainForm::SelectNeighbourAgeClass(bool forward) {
    const int count = tabs_->count();
    if (count == 0) return;
    int position = tabs_->currentIndex() + (forward ? 1 : -1);
    // Goes round at both ends: with 10 tabs, forward from 9 leads to 0 and back from 0 leads to 9.
    if (position >= count) position = 0;
    if (position < 0) position = count - 1;
    {
        // With the signal let through, AgeTabSetChange would fill the grid once and the calls
        // below a second time.
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(position);
    }
    tabs_->repaint();
    SetupGrid();
    UpdateInfo();
}

void TMainForm::DropFiles(const QList<QUrl>& urls) {
    QString last;
    // One window shows one document, so of several dropped files only the last local one is
    // opened.
    for (const QUrl& url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) last = url.toLocalFile();
    if (last.isEmpty()) return;
    // The window is brought forward before loading, so that messages from the loader do not belong
    // to a minimized window.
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
    const auto dialog = MakeOpenDialog(this);
    if (RunModal(*dialog) != QDialog::Accepted) return;
    const QString name = FirstSelectedFile(*dialog);
    if (!name.isEmpty()) OpenDocument(name);
}

void TMainForm::FileSaveAsItemClick() { SaveDocumentAs(); }

void TMainForm::FileOptionsItemClick() {
    TWettkampfDatenDlg dialog(this);
    dialog.Fill(*document_->GetCompetition());
    RunModal(dialog);
}

void TMainForm::FilePrintItemClick() { ShowPrintDialog(); }

void TMainForm::FileExitItemClick() { close(); }

void TMainForm::EditCopyItemClick() {
    // -1 means nothing found yet. Several ranges are joined into the smallest rectangle around
    // them, so cells between them are copied too.
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
    for (const QItemSelectionRange& range : grid_->selectionModel()->selection()) {
        top = top < 0 ? range.top() : std::min(top, range.top());
        left = left < 0 ? range.left() : std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    if (top < 0) {
        // The grid always has a selection: at least its current cell.
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid()) {
            top = bottom = current.row();
            left = right = current.column();
        }
    }
    QString text;
    // The test of top is needed because with no cell at all -1 <= -1 would run the loop once. The
    // clipboard then gets an empty text.
    for (int row = top; top >= 0 && row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            // The model's indexes are one less than the grid's, so model row 1 is read as grid row
            // 2.
            text += GetCellText(row + 1, column + 1);
            // A tab follows the last cell of a row as well: "a" and "b" become a, tab, b, tab,
            // line end.
            text += QLatin1Char('\t');
        }
        text += QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
}

void TMainForm::HelpAboutItemClick() {
    TAboutBox box(this);
    RunModal(box);
}

bool TMainForm::DrawGridKeyDown(QKeyEvent& event) {
    // Drops marks such as the one for the keypad, so that only Ctrl on its own passes the
    // comparison; Ctrl+Shift+N does not change the class.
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
        // True tells eventFilter to keep the key from the grid.
        return true;
    }
    return false;
}

void TMainForm::DrawGridClick() { UpdateInfo(); }

void TMainForm::ShowHint(const QString& hint) { statusLine_->setText(hint); }

bool TMainForm::event(QEvent* event) {
    // Menu entries report their hints as status tips; the status line shows
    // them itself instead of the status bar's passing message.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Qt sends an empty tip when a menu entry is left; the line then goes back to the hint
        // that applied before.
        ShowHint(tip.isEmpty() ? hints_->CurrentHint() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

// Qt calls this from its own frames, which an exception must not cross, hence the catch around all
// of it. An event whose handling failed counts as consumed and is not passed on.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    bool consumed = false;
    try {
        if (watched == grid_ && event->type() == QEvent::KeyPress) {
            consumed = DrawGridKeyDown(*static_cast<QKeyEvent*>(event));
        } else if ((watched == label1_ || watched == label2_) && event->type() == QEvent::MouseButtonDblClick) {
            FileOptionsItemClick();
            consumed = true;
        } else if (watched == grid_->viewport() && event->type() == QEvent::Paint && !firstPaintSeen_) {
            // Not consumed: the paint has to go on to the grid, or the first picture would be
            // missing.
            FirstGridPaint();
        }
    } catch (...) {
        HandleCurrentException();
        consumed = true;
    }
    return consumed || QMainWindow::eventFilter(watched, event);
}

void TMainForm::FirstGridPaint() {
    // Set before anything is queued, so that the next paint does not queue it again.
    firstPaintSeen_ = true;
    // Queued: the paint that is under way finishes first.
    if (exitAfterFirstPaint_) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    // Reading the icon's pictures loads Qt's image plugins: not before the results are on screen.
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls()) {
        // One local file is enough to accept the drag; DropFiles sorts out the rest. Without one
        // the event stays unaccepted and no drop follows.
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    try {
        // Copied first, because the mime data belongs to the drag and DropFiles may open dialogs
        // that keep it waiting. The drop is accepted whether or not the file can then be loaded.
        const QList<QUrl> urls = event->mimeData()->urls();
        event->acceptProposedAction();
        DropFiles(urls);
    } catch (...) {
        HandleCurrentException();
    }
}

QMenu* TMainForm::createPopupMenu() {
    // The tool bar stays: no menu to hide it.
    return nullptr;
}

}  // namespace vivure::viewer
