#include "MainFrame.h"

#include <cstdint>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "ArchiveComparison.h"
#include "ArchiveEditor.h"
#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ChangeSet.h"
#include "CommandIds.h"
#include "ComparisonController.h"
#include "ContentSearchBar.h"
#include "DirView.h"
#include "EditCommands.h"
#include "ExtractionQuestions.h"
#include "ExtractionRunner.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "FindAnywhereView.h"
#include "FindResultsModel.h"
#include "MainStatusBar.h"
#include "PreviewPane.h"
#include "TextEncoding.h"
#include "ToolbarPictures.h"
#include "VaultpryApp.h"
#include "VaultpryDoc.h"
#include "ViewCommands.h"
#include "WindowPlacement.h"
#include "framework/Message.h"
#include "framework/MessageFold.h"
#include "framework/Profile.h"
#include "framework/SingleDocTemplate.h"
#include "framework/WinApp.h"

namespace {

constexpr int kTreeWidth = 175;
// Used when no usable size is stored, and as the size the panes are first laid out in.
constexpr QSize kFirstSize(780, 500);

// What the window keeps between runs, beside the application's own values.
const QString kWindowSection = QStringLiteral("Window");
const QString kWidthEntry = QStringLiteral("Width");
const QString kHeightEntry = QStringLiteral("Height");
const QString kLeftEntry = QStringLiteral("Left");
const QString kTopEntry = QStringLiteral("Top");
const QString kMaximizedEntry = QStringLiteral("Maximized");
const QString kTreeWidthEntry = QStringLiteral("TreeWidth");
const QString kPreviewEntry = QStringLiteral("Preview");
const QString kPreviewBelowEntry = QStringLiteral("PreviewBelow");
const QString kPreviewSizeEntry = QStringLiteral("PreviewSize");
// Indexed by the list's column number, so the names must stay in the order of the model's columns.
const char* const kColumnEntries[FileListModel::ColumnCount] = {"NameWidth", "SizeWidth", "TypeWidth"};
// Marks a missing position. Zero and small negative numbers cannot serve, since a window on a
// screen left of the primary one has a negative left edge.
constexpr int kNoValue = -1000000;

// The one local file a drag carries, or empty.
QString DraggedFile(const QMimeData* data)
{
    // A drag of two files, of a web link or of plain text gives an empty path, which both drag
    // handlers take as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return QString();
    return data->urls().first().toLocalFile();
}

}  // namespace

CMainFrame::CMainFrame(CVaultpryDoc& document, QWidget* parent) : QMainWindow(parent), m_document(document)
{
    // The caption never names the open archive.
    setWindowTitle(QStringLiteral("Vaultpry"));
    setWindowIcon(pictures::AppIcon());
    setAcceptDrops(true);
    resize(kFirstSize);
    OnCreate();
    OnCreateClient();
    CreateSaving();
    RestoreLayout();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    if (CWinApp* app = CWinApp::GetCurrent())
        app->SetReplaceGuard(nullptr);
    // It lets go of the panes as it goes, so it goes while they are there:
    // Qt deletes the window's children in the order they were made.
    delete m_comparison;
    m_comparison = nullptr;
}

// Gives null for a document of another type, because the panes need a CVaultpryDoc. The window
// keeps a reference, so the document must outlive it.
std::unique_ptr<QMainWindow> CMainFrame::Create(CDocument& document)
{
    auto* vaultpryDocument = dynamic_cast<CVaultpryDoc*>(&document);
    if (!vaultpryDocument)
        return nullptr;
    return std::make_unique<CMainFrame>(*vaultpryDocument);
}

int CMainFrame::OnCreate()
{
    m_commands = std::make_unique<CommandMenus>(
        *this, [this](int id, bool probe) { return OnCmdMsg(id, probe); },
        [this](int id) {
            switch (id) {
            case cmd::ID_VIEW_TOOLBAR:
                return !m_toolBar->isHidden();
            case cmd::ID_VIEW_STATUS_BAR:
                return !m_statusBar->isHidden();
            case cmd::ID_VIEW_PREVIEW:
                return IsPreviewShown();
            case cmd::ID_VIEW_PREVIEW_BELOW:
                return IsPreviewBelow();
            case cmd::ID_VIEW_OWN_FILES:
                return m_pFilesView && m_pFilesView->IsOwnFilesOnly();
            case cmd::ID_VIEW_DIFFERENCES_ONLY:
                return m_comparison && m_comparison->IsDifferencesOnly();
            default:
                return false;
            }
        });
    m_toolBar = m_commands->BuildToolBar();
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);

    // Keys of commands nobody handles are swallowed before a pane sees them.
    qApp->installEventFilter(this);
    return 0;
}

bool CMainFrame::OnCreateClient()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_pDirView = new CDirView(&m_document, m_splitter);
    m_previewSplitter = new QSplitter(Qt::Horizontal, m_splitter);
    m_previewSplitter->setObjectName(QStringLiteral("PreviewSplitter"));
    m_previewSplitter->setChildrenCollapsible(false);

    // The list pane: the list (or the All folders results), and below it the
    // filter bar, closed until Ctrl+F.
    auto* listPane = new QWidget(m_previewSplitter);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    m_listStack = new QStackedWidget(listPane);
    m_pFilesView = new CFilesView(&m_document, m_listStack);
    m_findView = new FindAnywhereView(m_listStack);
    m_listStack->addWidget(m_pFilesView);
    m_listStack->addWidget(m_findView);

    m_filterBar = new QWidget(listPane);
    auto* filterLayout = new QHBoxLayout(m_filterBar);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    m_filterEdit = new QLineEdit(m_filterBar);
    m_filterEdit->setObjectName(QStringLiteral("FilterEdit"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter names"));
    m_filterEdit->setClearButtonEnabled(true);
    m_allFolders = new QCheckBox(QStringLiteral("&All folders"), m_filterBar);
    m_allFolders->setObjectName(QStringLiteral("AllFolders"));
    m_allFolders->setToolTip(QStringLiteral("Find matching files in every folder (Ctrl+Shift+F)"));
    m_containingText = new QCheckBox(QStringLiteral("Containing &text"), m_filterBar);
    m_containingText->setObjectName(QStringLiteral("ContainingText"));
    m_containingText->setToolTip(QStringLiteral("Find the files in every folder whose bytes contain the text"));
    filterLayout->addWidget(m_filterEdit, 1);
    filterLayout->addWidget(m_allFolders);
    filterLayout->addWidget(m_containingText);
    m_filterBar->hide();
    listLayout->addWidget(m_listStack, 1);
    listLayout->addWidget(new ContentSearchBar(m_findView, listPane));
    listLayout->addWidget(m_filterBar);

    connect(m_filterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_allFolders->isChecked())
            m_findView->Search(text);
        else
            m_pFilesView->SetFilter(text);
        UpdateCounts();
    });
    connect(m_filterEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_allFolders->isChecked() && m_findView->GetCurrentEntry())
            GoToEntry(m_findView->GetCurrentEntry());
        else
            m_listStack->currentWidget()->setFocus();
    });
    connect(m_allFolders, &QCheckBox::toggled, this, &CMainFrame::SetAllFolders);
    // Searching inside the files is a search of every folder.
    connect(m_containingText, &QCheckBox::toggled, this, [this](bool on) {
        m_findView->SetContainingText(on);
        m_filterEdit->setPlaceholderText(on ? QStringLiteral("Find text in files") : QStringLiteral("Filter names"));
        if (on)
            m_allFolders->setChecked(true);
        // Typing goes on in the field, where Escape stops the search.
        if (m_filterBar->isVisible())
            m_filterEdit->setFocus(Qt::OtherFocusReason);
    });
    connect(m_findView->GetResultsModel(), &QAbstractItemModel::rowsInserted, this, &CMainFrame::UpdateCounts);
    connect(m_findView, &FindAnywhereView::EntryChosen, this, &CMainFrame::GoToEntry);
    connect(m_findView, &FindAnywhereView::CurrentEntryChanged, this, [this](const CArchiveEntry* entry) {
        if (IsPreviewShown() && m_allFolders->isChecked())
            m_preview->ShowEntry(entry);
    });
    auto* filterAction = new QAction(this);
    filterAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    filterAction->setShortcutContext(Qt::WindowShortcut);
    connect(filterAction, &QAction::triggered, this, [this] { ShowFilter(false); });
    addAction(filterAction);
    auto* findAction = new QAction(this);
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    findAction->setShortcutContext(Qt::WindowShortcut);
    connect(findAction, &QAction::triggered, this, [this] { ShowFilter(true); });
    addAction(findAction);

    m_preview = new PreviewPane(m_previewSplitter);
    m_preview->hide();
    m_previewSplitter->addWidget(listPane);
    m_previewSplitter->addWidget(m_preview);
    m_previewSplitter->setStretchFactor(0, 1);
    // The preview keeps its size when the window grows (maximised at start, say);
    // the list takes the rest, so the split the user left is the one restored.
    m_previewSplitter->setStretchFactor(1, 0);

    m_splitter->addWidget(m_pDirView);
    m_splitter->addWidget(m_previewSplitter);
    // The tree keeps its width when the window grows; the list takes the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kTreeWidth, std::max(1, width() - kTreeWidth)});
    setCentralWidget(m_splitter);

    m_viewCommands = new ViewCommands(this);
    m_viewCommands->m_proposeExtractFolder = [] { return ExtractFolderProposal(); };
    connect(m_viewCommands, &ViewCommands::ExtractionFinished, this, &CMainFrame::ShowExtractionNote);
    connect(m_viewCommands, &ViewCommands::NothingToExtract, this, &CMainFrame::ShowNothingToExtract);
    connect(&m_viewCommands->GetRunner(), &ExtractionRunner::RunningChanged, this, [this](bool running) {
        UpdateCommandUI();
        if (!running && m_closeWhenIdle)
            close();
    });
    connect(m_pDirView, &CDirView::FocusEntered, this, [this] { SetActiveView(m_pDirView); });
    connect(m_pFilesView, &CFilesView::FocusEntered, this, [this] { SetActiveView(m_pFilesView); });
    connect(m_findView, &FindAnywhereView::FocusEntered, this, [this] { SetActiveView(m_pFilesView); });
    connect(m_pDirView, &CDirView::ContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(m_pDirView, at); });
    connect(m_pFilesView, &CFilesView::ContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(m_pFilesView, at); });
    connect(m_findView, &FindAnywhereView::ContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(m_findView, at); });
    connect(m_pFilesView, &CFilesView::EntryOpenRequested, this,
            [this](const CArchiveEntry* entry) { m_viewCommands->Open(*m_pFilesView, entry); });
    connect(m_pFilesView, &CFilesView::DragOutRequested, this,
            [this] { m_viewCommands->DragOut(m_pFilesView, *m_pFilesView); });
    connect(m_findView, &FindAnywhereView::SelectionChanged, this, &CMainFrame::UpdateCounts);
    connect(m_pFilesView, &CFilesView::CurrentEntryChanged, this, [this] {
        if (IsPreviewShown())
            ShowListPreview();
    });
    connect(m_pFilesView, &CFilesView::CountsChanged, this, &CMainFrame::UpdateCounts);
    ConnectPanes(m_pDirView, m_pFilesView);
    ApplyOwnFilesOnly();
    m_editor = new ArchiveEditor(m_document, this);
    m_editCommands = new EditCommands(*this, *m_editor);
    ConnectFileDrops();
    // The panes subscribed as they were made; the window hears last.
    m_findView->SubscribeTo(&m_document);
    m_preview->SubscribeTo(&m_document);
    m_comparison = new ComparisonController(m_document, *m_pDirView, *m_pFilesView, this);
    connect(m_comparison, &ComparisonController::ComparisonChanged, this, [this] {
        const ArchiveComparison* shown = m_comparison->GetComparison();
        m_statusBar->SetComparisonText(shown ? ArchiveComparison::CountsText(shown->GetCounts()) : QString(),
                                       shown ? shown->GetOtherName() : QString());
        UpdateCommandUI();
    });
    m_subscription = ArchiveSubscription(&m_document, this);
    SetActiveView(m_pFilesView);
    m_pFilesView->setFocus();
    UpdateCounts();
    return true;
}

void CMainFrame::ConnectPanes(CDirView* tree, CFilesView* list)
{
    connect(tree, &CDirView::FolderChosen, list, &CFilesView::ShowFolder);
    connect(list, &CFilesView::FolderRowOpened, tree, [tree, list](const QString& name) {
        // The tree's selection change fills the list; a folder that is no
        // child of the tree's selection is shown by the list alone.
        if (!tree->SelectChildItem(name))
            list->ShowFolder(name);
    });
    connect(list, &CFilesView::ParentRequested, tree, &CDirView::SelectParentItem);
    EditCommands::ConnectPanes(tree, list);
}

QLabel* CMainFrame::GetMessageLine() const
{
    return m_statusBar->GetMessageLine();
}

QLabel* CMainFrame::GetExtractionNote() const
{
    return m_statusBar->GetExtractionNote();
}

QLabel* CMainFrame::GetIndicator(int indicatorId) const
{
    return m_statusBar->GetIndicator(indicatorId);
}

void CMainFrame::UpdateIndicators()
{
    m_statusBar->UpdateIndicators();
}

void CMainFrame::ShowExtractionNote(const QString& text, const QString& folder)
{
    m_statusBar->ShowExtractionNote(text, folder);
}

// Clears what belonged to the previous archive: the extraction note and the remembered refusal to
// reload. The archive is used without a check, so it must not be null.
void CMainFrame::ArchiveReplaced(CArchiveFile* archive)
{
    m_statusBar->ShowExtractionNote(QString(), QString());
    m_statusBar->SetLoadReport(archive->GetLoadReport());
    m_reloadDeclined = false;
}

bool CMainFrame::OfferReload()
{
    // A job reads the archive now, or a question or dialog is up: a new
    // archive must wait for the next activation.
    if (m_viewCommands->IsRunning() || IsSaving() || QApplication::activeModalWidget() ||
        !m_document.ArchiveChangedOnDisk())
        return false;
    const std::string path = m_document.GetPathName();
    FileIdentity now;
    if (!ArchiveSource::IdentityOf(path, &now) || (m_reloadDeclined && now == m_declinedReload))
        return false;
    if (!AfxQuestion(NativeToUtf8(path) + " has changed on disk. Reload it?")) {
        m_reloadDeclined = true;
        m_declinedReload = now;
        return false;
    }
    if (CWinApp* app = CWinApp::GetCurrent()) {
        if (app->OpenDocumentFile(path))
            return true;
        // Stopped to keep the changes (or failed, and said why): the window
        // comes to the front again as the question goes, and this change of
        // the file is not asked about again.
        m_reloadDeclined = true;
        m_declinedReload = now;
        return false;
    }
    const bool reloaded = m_document.OnOpenDocument(path);
    ShowFolded(m_document.GetOpenMessages());
    return reloaded;
}

void CMainFrame::ShowNothingToExtract()
{
    // A passing remark: it covers the message line and the note for a few
    // seconds, then they show again.
    m_statusBar->showMessage(QStringLiteral("Nothing selected to extract."), 5000);
}

// Counts come from the search results while All folders is ticked, otherwise from the list. Three
// selected results of 100, 200 and 300 bytes give 3 selected and 600 bytes. The sum is 64 bits
// wide, so large selections do not wrap at 4 GiB.
void CMainFrame::UpdateCounts()
{
    if (m_allFolders && m_allFolders->isChecked()) {
        const QModelIndexList selected = m_findView->selectionModel()->selectedRows();
        std::uint64_t bytes = 0;
        for (const QModelIndex& index : selected) {
            if (const CArchiveEntry* entry = m_findView->GetResultsModel()->GetEntry(index.row()))
                bytes += entry->GetSize();
        }
        m_statusBar->SetCounts(m_findView->GetResultsModel()->rowCount(), static_cast<int>(selected.size()), bytes);
        return;
    }
    const CFilesView::Counts counts = m_pFilesView->GetCounts();
    m_statusBar->SetCounts(counts.items, counts.selected, counts.selectedBytes);
}

// Ctrl+F leaves an existing All folders tick alone. Ticking the box starts the search through its
// toggled signal, so nothing needs to be searched here.
void CMainFrame::ShowFilter(bool allFolders)
{
    m_filterBar->show();
    if (allFolders)
        m_allFolders->setChecked(true);
    m_filterEdit->setFocus(Qt::ShortcutFocusReason);
    m_filterEdit->selectAll();
}

// Works through the controls' signals: unticking brings the list back with the old text as its
// filter, and clearing the edit then removes that filter. The focus moves last, when the list is
// in view again.
void CMainFrame::HideFilter()
{
    m_allFolders->setChecked(false);
    m_filterEdit->clear();
    m_filterBar->hide();
    m_pFilesView->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::SetAllFolders(bool on)
{
    // One text drives either the list's filter or the search of every folder.
    const QString text = m_filterEdit->text();
    if (on) {
        // The results take the list's place, and the commands with it.
        SetActiveView(m_pFilesView);
        m_findView->Prepare();
        m_pFilesView->SetFilter(QString());
        m_findView->Search(text);
        m_listStack->setCurrentWidget(m_findView);
    } else {
        m_containingText->setChecked(false);
        m_findView->Search(QString());
        m_listStack->setCurrentWidget(m_pFilesView);
        m_pFilesView->SetFilter(text);
        if (IsPreviewShown())
            ShowListPreview();
    }
    UpdateCounts();
}

// Leads from a search result to its row in the list. Returns false for a null entry, for one
// without a folder, and when the tree or the list cannot select it.
bool CMainFrame::GoToEntry(const CArchiveEntry* entry)
{
    if (!entry)
        return false;
    // Done first, since a remaining filter could keep the entry's row out of the list and
    // SelectEntry would not find it.
    HideFilter();
    const CArchiveFolder* folder = entry->GetFolder();
    if (!folder || !m_pDirView->SelectFolderItem(folder))
        return false;
    // The tree fills the list when its selection moves; it was there already
    // when the list shows another folder of that name.
    const QString name = ArchiveTextToQString(folder->GetName());
    if (m_pFilesView->GetShownFolder() != name)
        m_pFilesView->ShowFolder(name);
    SetActiveView(m_pFilesView);
    m_pFilesView->setFocus(Qt::OtherFocusReason);
    return m_pFilesView->SelectEntry(entry);
}

void CMainFrame::SetPreviewShown(bool shown)
{
    m_preview->setVisible(shown);
    if (shown)
        ShowListPreview();
    else
        m_preview->ShowEntry(nullptr);
    UpdateCommandUI();
}

void CMainFrame::ShowListPreview()
{
    // A file the changes add or replace has no entry: its bytes are on disk.
    const CArchiveEntry* entry = m_pFilesView->GetCurrentEntry();
    const QModelIndex current = m_pFilesView->currentIndex();
    const ChangeNode* node =
        entry || !current.isValid() ? nullptr : m_pFilesView->GetListModel()->GetNode(current.row());
    if (node && !node->isFolder && !node->data.entry && !node->data.source.empty())
        m_preview->ShowDiskFile(node->name, node->data.source.u8string());
    else
        m_preview->ShowEntry(entry);
}

bool CMainFrame::IsPreviewShown() const
{
    return !m_preview->isHidden();
}

// A given value wins over the application's setting. Without either, as when no application object
// exists, the option is off.
void CMainFrame::ApplyOwnFilesOnly(std::optional<bool> ownFilesOnly)
{
    const CVaultpryApp* app = AfxGetApp();
    const bool on = ownFilesOnly ? *ownFilesOnly : app && app->m_bOwnFilesOnly;
    m_pDirView->m_ownFilesOnly = on;
    m_pFilesView->SetOwnFilesOnly(on);
    UpdateCommandUI();
}

void CMainFrame::SetPreviewBelow(bool below)
{
    m_previewSplitter->setOrientation(below ? Qt::Vertical : Qt::Horizontal);
    UpdateCommandUI();
}

bool CMainFrame::IsPreviewBelow() const
{
    return m_previewSplitter->orientation() == Qt::Vertical;
}

// Reads each stored value with a default that the tests below reject or treat as absent, so a
// first run keeps the built-in layout.
void CMainFrame::RestoreLayout()
{
    // Values that cannot be right (hand-edited) are left out rather than
    // trusted; the rest is fitted to the screen as it is now.
    const int width = GetProfileInt(kWindowSection, kWidthEntry, 0);
    const int height = GetProfileInt(kWindowSection, kHeightEntry, 0);
    const int left = GetProfileInt(kWindowSection, kLeftEntry, kNoValue);
    const int top = GetProfileInt(kWindowSection, kTopEntry, kNoValue);
    QRect wanted(QPoint(0, 0), kFirstSize);
    // Width and height are accepted as a pair: 800 by 600 is used, while 800 by 100 falls back to
    // 780 by 500.
    if (width >= 200 && height >= 150)
        wanted.setSize(QSize(width, height));
    const bool hasPosition = left != kNoValue && top != kNoValue;
    if (hasPosition)
        wanted.moveTopLeft(QPoint(left, top));
    if (QScreen* area = screen()) {
        const QRect fitted = FitToArea(wanted, hasPosition, area->availableGeometry(), minimumSizeHint());
        resize(fitted.size());
        move(fitted.topLeft());
    } else {
        resize(wanted.size());
    }
    // Set after the normal size and place, so that leaving the maximised state returns to them.
    if (GetProfileInt(kWindowSection, kMaximizedEntry, 0) == 1)
        setWindowState(windowState() | Qt::WindowMaximized);

    // A tree as wide as the window would leave no room for the list, so such a value is ignored.
    // With a window of 780, a stored 200 gives 200 and 580.
    const int treeWidth = GetProfileInt(kWindowSection, kTreeWidthEntry, 0);
    if (treeWidth > 0 && treeWidth < this->width())
        m_splitter->setSizes({treeWidth, std::max(1, this->width() - treeWidth)});
    for (int column = 0; column < FileListModel::ColumnCount; ++column) {
        const int columnWidth = GetProfileInt(kWindowSection, QLatin1String(kColumnEntries[column]), 0);
        // A missing width reads as 0 and fails the lower bound, which leaves the column at its own
        // default.
        if (columnWidth >= 10 && columnWidth <= 4000)
            m_pFilesView->header()->resizeSection(column, columnWidth);
    }
    // The orientation comes before the preview's size, because it decides along which direction
    // that size is measured.
    SetPreviewBelow(GetProfileInt(kWindowSection, kPreviewBelowEntry, 0) == 1);
    m_preview->setVisible(GetProfileInt(kWindowSection, kPreviewEntry, 0) == 1);
    const int previewSize = GetProfileInt(kWindowSection, kPreviewSizeEntry, 0);
    const int room = IsPreviewBelow() ? height : this->width() - m_splitter->sizes().value(0);
    // Side by side in a window of 780 with a tree of 175, the room is 605, and a stored preview of
    // 250 leaves 355 for the list.
    if (previewSize > 0 && previewSize < room)
        m_previewSplitter->setSizes({std::max(1, room - previewSize), previewSize});
}

void CMainFrame::SaveLayout() const
{
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    WriteProfileInt(kWindowSection, kWidthEntry, normal.width());
    WriteProfileInt(kWindowSection, kHeightEntry, normal.height());
    // The window is placed back by its frame (move), while geometry() is
    // inside the frame: saved as it is, the window would start lower by its
    // title bar each time.
    const QPoint frameOffset = geometry().topLeft() - pos();
    WriteProfileInt(kWindowSection, kLeftEntry, normal.left() - frameOffset.x());
    WriteProfileInt(kWindowSection, kTopEntry, normal.top() - frameOffset.y());
    WriteProfileInt(kWindowSection, kMaximizedEntry, isMaximized() ? 1 : 0);
    WriteProfileInt(kWindowSection, kTreeWidthEntry, m_splitter->sizes().value(0));
    for (int column = 0; column < FileListModel::ColumnCount; ++column)
        WriteProfileInt(kWindowSection, QLatin1String(kColumnEntries[column]), m_pFilesView->header()->sectionSize(column));
    WriteProfileInt(kWindowSection, kPreviewEntry, IsPreviewShown() ? 1 : 0);
    WriteProfileInt(kWindowSection, kPreviewBelowEntry, IsPreviewBelow() ? 1 : 0);
    if (IsPreviewShown())
        WriteProfileInt(kWindowSection, kPreviewSizeEntry, m_previewSplitter->sizes().value(1));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!MayCloseWithChanges(event))
        return;
    if (m_viewCommands->IsRunning()) {
        // The files being written are finished first; the window closes
        // when the job has ended.
        event->ignore();
        if (!m_closeWhenIdle && !AskToStopAndQuit(this))
            return;
        m_closeWhenIdle = true;
        m_viewCommands->GetRunner().Cancel();
        return;
    }
    m_closeWhenIdle = false;
    SaveLayout();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Rows dragged out of the list carry files too, but are no archive to open.
    if (event->source() || m_viewCommands->IsRunning() || IsSaving())
        return;
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    CWinApp* app = CWinApp::GetCurrent();
    // Tested again because a job may have started between the drag's entry and the drop.
    if (path.isEmpty() || !app || m_viewCommands->IsRunning())
        return;
    event->acceptProposedAction();
    // Opened once the drag is over, so that a message box of the open does
    // not run inside the drag's own event handling.
    const std::string nativePath = QFile::encodeName(path).toStdString();
    // The path is captured by value because this method has returned by the time the timer fires,
    // and the application is looked up afresh then.
    QTimer::singleShot(0, app, [nativePath] {
        if (CWinApp* current = CWinApp::GetCurrent())
            current->OpenDocumentFile(nativePath);
    });
}

// Anything but the tree and the list is ignored, so the previous pane stays active. The search
// results are never stored here.
void CMainFrame::SetActiveView(QWidget* view)
{
    if (view == m_pDirView || view == m_pFilesView)
        m_pActiveView = view;
}

// The tree, the list, or the search results when they cover the list. Null before a pane has
// become active, which makes the selection's commands unavailable.
ViewSelection* CMainFrame::GetActiveSelection() const
{
    if (m_pActiveView == m_pDirView)
        return m_pDirView;
    if (m_pActiveView == m_pFilesView && m_listStack->currentWidget() == m_findView)
        return m_findView;
    if (m_pActiveView == m_pFilesView)
        return m_pFilesView;
    return nullptr;
}

// Covers the three views, which are widgets and selections at once; the cast crosses from one base
// to the other and gives null for a widget that is no selection.
void CMainFrame::ShowContextMenu(QWidget* view, const QPoint& globalPos)
{
    auto* selection = dynamic_cast<ViewSelection*>(view);
    if (!selection)
        return;
    const bool isTree = view == m_pDirView;
    QMenu* menu = m_viewCommands->CreateContextMenu(view, *selection, !isTree, !isTree);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup returns at once, unlike exec, so the menu has to delete itself when it closes.
    menu->popup(globalPos);
}

// With two panes, next and previous are the same move, so both commands end here.
void CMainFrame::ActivateOtherPane()
{
    QWidget* next = m_pActiveView == m_pDirView ? static_cast<QWidget*>(m_pFilesView) : m_pDirView;
    SetActiveView(next);
    next->setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::OnCmdMsg(int id, bool probe)
{
    if (const std::optional<bool> saving = OnSaveCmdMsg(id, probe))
        return *saving;
    // The commands on the active view's selection first; while a job runs,
    // they and whatever would replace or write the archive wait.
    const bool running = m_viewCommands->IsRunning();
    ViewSelection* selection = GetActiveSelection();
    if (EditCommands::IsEditCommand(id))
        return m_editCommands && m_editCommands->OnCmdMsg(id, probe);
    if (const std::optional<bool> compare = OnCompareCmdMsg(id, probe, running))
        return *compare;
    switch (id) {
    case cmd::ID_FILE_EXTRACT:
        if (running || !selection)
            return false;
        if (!probe)
            m_viewCommands->Extract(*selection);
        return true;
    case cmd::ID_OPEN_ITEM:
        if (running || !selection || !selection->GetEntryToOpen())
            return false;
        if (!probe)
            m_viewCommands->Open(*selection);
        return true;
    case cmd::ID_COPY_NAME:
    case cmd::ID_COPY_PATH:
        if (!selection || !selection->HasSelection())
            return false;
        if (!probe && id == cmd::ID_COPY_NAME)
            m_viewCommands->CopyNames(*selection);
        else if (!probe)
            m_viewCommands->CopyPaths(*selection);
        return true;
    case cmd::ID_FILE_NEW:
    case cmd::ID_FILE_OPEN:
    case cmd::ID_FILE_SAVE:
        if (running)
            return false;
        break;
    default:
        if (running && id >= cmd::ID_FILE_MRU_FILE1 && id <= cmd::ID_FILE_MRU_LAST)
            return false;
        break;
    }
    // Then the document.
    if (id == cmd::ID_FILE_SAVE) {
        if (!probe)
            SaveDocument(m_document);
        return true;
    }
    // Then the window itself.
    switch (id) {
    case cmd::ID_APP_EXIT:
        if (!probe)
            close();
        return true;
    case cmd::ID_VIEW_TOOLBAR:
        if (!probe) {
            m_toolBar->setVisible(m_toolBar->isHidden());
            UpdateCommandUI();
        }
        return true;
    case cmd::ID_VIEW_STATUS_BAR:
        if (!probe) {
            m_statusBar->setVisible(m_statusBar->isHidden());
            UpdateCommandUI();
        }
        return true;
    case cmd::ID_VIEW_PREVIEW:
        if (!probe)
            SetPreviewShown(!IsPreviewShown());
        return true;
    case cmd::ID_VIEW_PREVIEW_BELOW:
        if (!probe)
            SetPreviewBelow(!IsPreviewBelow());
        return true;
    case cmd::ID_VIEW_OWN_FILES:
        if (!probe) {
            const bool on = !m_pFilesView->IsOwnFilesOnly();
            if (CVaultpryApp* app = AfxGetApp())
                app->SetOwnFilesOnly(on);
            ApplyOwnFilesOnly(on);
        }
        return true;
    case cmd::ID_NEXT_PANE:
    case cmd::ID_PREV_PANE:
        if (!probe)
            ActivateOtherPane();
        return true;
    default:
        break;
    }
    // Then the application.
    CWinApp* app = CWinApp::GetCurrent();
    const bool handled = app && app->OnCmdMsg(id, probe);
    if (handled && !probe && id == cmd::ID_OPTIONS)
        ApplyOwnFilesOnly();  // the Options dialog may have changed it
    return handled;
}

// Handling the status tip here and returning true keeps QMainWindow from showing it as a temporary
// message, which would cover the rest of the status bar.
bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The fly-by prompt of the item under the pointer, "Ready" when none.
        m_statusBar->SetPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        // Asked once the activation is over, so that the question's own
        // window does not come up inside it.
        QTimer::singleShot(0, this, &CMainFrame::OfferReload);
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filterEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (!m_findView->CancelContentSearch())  // a first Escape stops a search of the files
                HideFilter();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_listStack->currentWidget()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        // A text field (the filter, a name edited in place) keeps its keys.
        const bool textField = qobject_cast<QLineEdit*>(watched) != nullptr;
        for (const Accelerator& accelerator : GetAccelerators()) {
            if (accelerator.keys == keys && !textField && !OnCmdMsg(accelerator.id, true))
                return true;  // an accelerator of an unhandled command: nothing happens
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

std::optional<bool> CMainFrame::OnCompareCmdMsg(int id, bool probe, bool running)
{
    const bool compareCommand =
        id == cmd::ID_FILE_COMPARE || id == cmd::ID_FILE_END_COMPARISON || id == cmd::ID_VIEW_DIFFERENCES_ONLY;
    if (!compareCommand)
        return std::nullopt;
    if (!m_comparison)
        return false;  // the window is still being made
    switch (id) {
    case cmd::ID_FILE_COMPARE:
        // A comparison of an archive with changes would mark what the
        // changes leave behind; it waits for them to be saved or discarded.
        if (running || !m_comparison->CanCompare())
            return false;
        if (!probe)
            m_comparison->PromptAndCompare(this);
        return true;
    case cmd::ID_FILE_END_COMPARISON:
        if (!m_comparison->IsComparing())
            return false;
        if (!probe)
            m_comparison->End();
        return true;
    case cmd::ID_VIEW_DIFFERENCES_ONLY:
        if (!m_comparison->IsComparing())
            return false;
        if (!probe)
            m_comparison->SetDifferencesOnly(!m_comparison->IsDifferencesOnly());
        return true;
    default:
        return false;
    }
}
