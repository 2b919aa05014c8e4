/*
 * Builds the main window with its menus, toolbar, status bar and two panes, and routes command ids
 * to whoever handles them. Menu items, toolbar buttons and accelerator keys end in OnCmdMsg, which
 * asks the active pane, the document, the window and then the application. The same function,
 * called with probe set, just answers whether an id is handled; that answer greys menu items and
 * decides which keys eventFilter swallows. The panes are tied to each other and to the window by
 * signals connected here, and the window and column sizes are kept in the profile between runs.
 */
#include "MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "CommandIds.h"
#include "CommandStrings.h"
#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "ToolbarPictures.h"
#include "VaultpryApp.h"
#include "VaultpryDoc.h"
#include "framework/KeyIndicators.h"
#include "framework/Profile.h"
#include "framework/SingleDocTemplate.h"
#include "framework/WinApp.h"

namespace {

// The starting width in pixels; RestoreLayout replaces it when a usable stored width exists.
constexpr int kTreeWidth = 175;

// What the window keeps between runs, beside the application's own values.
const QString kWindowSection = QStringLiteral("Window");
const QString kWidthEntry = QStringLiteral("Width");
const QString kHeightEntry = QStringLiteral("Height");
const QString kTreeWidthEntry = QStringLiteral("TreeWidth");
// Indexed by column number when saving and restoring, so the order has to follow the model's
// columns.
const char* const kColumnEntries[CFileListModel::ColumnCount] = {"NameWidth", "SizeWidth", "TypeWidth"};

// The one local file a drag carries, or empty.
QString DraggedFile(const QMimeData* data)
{
    // The drag is taken as a whole or not at all: two files, or one remote URL, give the empty
    // string that both drag handlers treat as nothing to open.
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
    resize(780, 500);
    // The order of these calls matters. RestoreLayout needs the splitter and the list header from
    // OnCreateClient, and has to follow the resize above to override it. UpdateCommandUI reads the
    // bars made by OnCreate and probes commands, for which the active pane must be set.
    OnCreate();
    OnCreateClient();
    RestoreLayout();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

std::unique_ptr<QMainWindow> CMainFrame::Create(CDocument& document)
{
    // The window works with a CVaultpryDoc; for another document type the cast gives null and the
    // caller gets no window.
    auto* vaultpryDocument = dynamic_cast<CVaultpryDoc*>(&document);
    if (!vaultpryDocument)
        return nullptr;
    return std::make_unique<CMainFrame>(*vaultpryDocument);
}

int CMainFrame::OnCreate()
{
    BuildMenus();
    BuildAccelerators();

    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(pictures::kToolbarWidth, pictures::kToolbarHeight));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // The array order is the button order on the bar, with a separator before each button but the
    // first.
    const struct {
        int id;
        QPixmap picture;
    } buttons[] = {
        {cmd::ID_FILE_OPEN, pictures::OpenButton()},
        {cmd::ID_FILE_EXTRACT, pictures::ExtractButton()},
        {cmd::ID_APP_ABOUT, pictures::AboutButton()},
    };
    bool first = true;
    for (const auto& button : buttons) {
        if (!first)
            m_toolBar->addSeparator();
        first = false;
        QAction* action = new QAction(QIcon(button.picture), CommandToolTip(button.id), this);
        action->setToolTip(CommandToolTip(button.id));
        action->setStatusTip(CommandPrompt(button.id));
        // Copied so that the lambda captures a plain value; the array that `button` refers to is
        // gone by the time the button is clicked.
        const int id = button.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
        m_toolBar->addAction(action);
        m_toolBarActions[id] = action;
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_statusBar = new QStatusBar(this);
    m_messageLine = new QLabel(IdleMessage(), m_statusBar);
    m_statusBar->addWidget(m_messageLine, 1);
    m_extractionNote = new QLabel(m_statusBar);
    m_extractionNote->setObjectName(QStringLiteral("ExtractionNote"));
    // ShowExtractionNote puts a link into this label, so its text is read as HTML and plain text
    // has to be escaped there.
    m_extractionNote->setTextFormat(Qt::RichText);
    m_extractionNote->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_extractionNote, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    m_extractionNote->hide();
    // Added as a normal widget, not a permanent one, so that a temporary showMessage text covers
    // it. ShowNothingToExtract relies on this.
    m_statusBar->addWidget(m_extractionNote);
    for (const auto& [id, text] : {std::pair{cmd::ID_INDICATOR_CAPS, "CAP"}, std::pair{cmd::ID_INDICATOR_NUM, "NUM"},
                                   std::pair{cmd::ID_INDICATOR_SCRL, "SCRL"}}) {
        auto* indicator = new QLabel(m_statusBar);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // As wide as its text, so the panes do not jump when a lock key changes.
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 10);
        // The label's own text is emptied while the lock is off, so the caption is kept in a
        // property for UpdateIndicators to put back.
        indicator->setProperty("indicatorText", QString::fromLatin1(text));
        m_statusBar->addPermanentWidget(indicator);
        m_indicators[id] = indicator;
    }
    setStatusBar(m_statusBar);

    m_indicatorTimer = new QTimer(this);
    connect(m_indicatorTimer, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
    // Polled four times a second, because a lock key can change while another program has the
    // focus and no key event arrives here. The direct call below fills the panes without waiting
    // for the first tick.
    m_indicatorTimer->start(250);
    UpdateIndicators();

    // Keys of commands nobody handles are swallowed before a pane sees them.
    qApp->installEventFilter(this);
    return 0;
}

bool CMainFrame::OnCreateClient()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_pDirView = new CDirView(&m_document, m_splitter);
    // The right pane: the list, and below it the filter field, closed
    // until Ctrl+F.
    auto* listPane = new QWidget(m_splitter);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    m_pFilesView = new CFilesView(&m_document, listPane);
    m_filterEdit = new QLineEdit(listPane);
    m_filterEdit->setObjectName(QStringLiteral("FilterEdit"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter names"));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->hide();
    listLayout->addWidget(m_pFilesView);
    listLayout->addWidget(m_filterEdit);
    // Clearing the field also comes through here, with an empty text; HideFilter uses that to lift
    // the filter.
    connect(m_filterEdit, &QLineEdit::textChanged, m_pFilesView, &CFilesView::SetFilter);
    connect(m_filterEdit, &QLineEdit::returnPressed, m_pFilesView, [this] { m_pFilesView->setFocus(); });
    auto* filterAction = new QAction(this);
    filterAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    filterAction->setShortcutContext(Qt::WindowShortcut);
    connect(filterAction, &QAction::triggered, this, &CMainFrame::ShowFilter);
    // The action is in no menu, so it has to be added to the window for its shortcut to work. It
    // calls ShowFilter directly and does not pass through OnCmdMsg or the accelerator table.
    addAction(filterAction);

    m_splitter->addWidget(m_pDirView);
    m_splitter->addWidget(listPane);
    // The tree keeps its width when the window grows; the list takes the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // With the initial width of 780 this gives 175 for the tree and 605 for the list; the lower
    // bound of 1 keeps the second size positive.
    m_splitter->setSizes({kTreeWidth, std::max(1, width() - kTreeWidth)});
    setCentralWidget(m_splitter);

    connect(m_pDirView, &CDirView::ExtractionFinished, this, &CMainFrame::ShowExtractionNote);
    connect(m_pFilesView, &CFilesView::ExtractionFinished, this, &CMainFrame::ShowExtractionNote);
    connect(m_pDirView, &CDirView::NothingToExtract, this, &CMainFrame::ShowNothingToExtract);
    connect(m_pFilesView, &CFilesView::NothingToExtract, this, &CMainFrame::ShowNothingToExtract);
    // The active pane changes when a pane takes the focus, not when one loses it. While the user
    // types in the filter field, Extract therefore still goes to the pane used last.
    connect(m_pDirView, &CDirView::FocusEntered, this, [this] { SetActiveView(m_pDirView); });
    connect(m_pFilesView, &CFilesView::FocusEntered, this, [this] { SetActiveView(m_pFilesView); });
    ConnectPanes(m_pDirView, m_pFilesView);
    // The panes get a function, not a folder, so the proposal is worked out when a pane asks for
    // it and reflects the state at that moment.
    for (FolderProposal* proposal : {&m_pDirView->m_proposeExtractFolder, &m_pFilesView->m_proposeExtractFolder})
        *proposal = [] { return ExtractFolderProposal(); };
    // Set directly, because a focus event does not arrive until the window is active, and
    // UpdateCommandUI probes commands before that.
    SetActiveView(m_pFilesView);
    m_pFilesView->setFocus();
    return true;
}

void CMainFrame::ConnectPanes(CDirView* tree, CFilesView* list)
{
    connect(tree, &CDirView::FolderChosen, list, &CFilesView::ShowFolder);
    // The list is the sender and the tree the context object, so the connection ends when either
    // is destroyed and the captured pointers are not used after that.
    connect(list, &CFilesView::FolderRowOpened, tree, [tree, list](const QString& name) {
        // The tree's selection change fills the list; a folder that is no
        // child of the tree's selection is shown by the list alone.
        if (!tree->SelectChildItem(name))
            list->ShowFolder(name);
    });
    connect(list, &CFilesView::ParentRequested, tree, &CDirView::SelectParentItem);
}

void CMainFrame::ShowExtractionNote(const QString& text, const QString& folder)
{
    // The label reads HTML, so a "<" in the text would otherwise start a tag.
    QString note = text.toHtmlEscaped();
    if (!folder.isEmpty()) {
        // The URL is fully encoded, so a space becomes %20, and then escaped because it stands
        // inside an attribute. A second arg() must not be chained after this one: it would take
        // the %20 for a place marker.
        note += QStringLiteral(" &nbsp;<a href=\"%1\">Open folder</a>")
                    .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped());
    }
    // A temporary message still showing would hide the new note until it timed out.
    m_statusBar->clearMessage();
    m_extractionNote->setText(note);
    // An empty folder also clears the tooltip left by an earlier note.
    m_extractionNote->setToolTip(folder);
    m_extractionNote->show();
}

void CMainFrame::ShowNothingToExtract()
{
    // A passing remark: it covers the message line and the note for a few
    // seconds, then they show again.
    m_statusBar->showMessage(QStringLiteral("Nothing selected to extract."), 5000);
}

void CMainFrame::ShowFilter()
{
    m_filterEdit->show();
    m_filterEdit->setFocus(Qt::ShortcutFocusReason);
    // A filter text still in the field is selected, so typing replaces it.
    m_filterEdit->selectAll();
}

void CMainFrame::HideFilter()
{
    // The clearing lifts the filter through textChanged. Hiding alone would leave the list
    // filtered with no field to show why.
    m_filterEdit->clear();
    m_filterEdit->hide();
    m_pFilesView->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::RestoreLayout()
{
    // Values that cannot be right (hand-edited, or from a larger screen)
    // are left out rather than trusted.
    const QSize available = screen() ? screen()->availableGeometry().size() : QSize(4096, 4096);
    // A missing entry reads as 0, which fails the checks below, so a first run keeps the
    // constructor's 780 by 500.
    const int width = GetProfileInt(kWindowSection, kWidthEntry, 0);
    const int height = GetProfileInt(kWindowSection, kHeightEntry, 0);
    // Width and height are taken together or not at all: 100 by 600 is ignored, while 5000 by 600
    // on a screen with 1920 pixels available becomes 1920 wide.
    if (width >= 200 && height >= 150)
        resize(std::min(width, available.width()), std::min(height, available.height()));
    const int treeWidth = GetProfileInt(kWindowSection, kTreeWidthEntry, 0);
    // Compared with the window's width after the resize above, hence this->width() and not the
    // local value. In a window of 780, a stored 300 gives 300 and 480.
    if (treeWidth > 0 && treeWidth < this->width())
        m_splitter->setSizes({treeWidth, std::max(1, this->width() - treeWidth)});
    for (int column = 0; column < CFileListModel::ColumnCount; ++column) {
        const int columnWidth = GetProfileInt(kWindowSection, QLatin1String(kColumnEntries[column]), 0);
        // Columns are judged one by one; a width outside 10 to 4000 leaves that column as it is.
        if (columnWidth >= 10 && columnWidth <= 4000)
            m_pFilesView->header()->resizeSection(column, columnWidth);
    }
}

void CMainFrame::SaveLayout() const
{
    // For a maximised or full-screen window the size it would return to is stored. Storing the
    // current size would make the next run open an ordinary window as large as the screen.
    if (isMaximized() || isFullScreen()) {
        WriteProfileInt(kWindowSection, kWidthEntry, normalGeometry().width());
        WriteProfileInt(kWindowSection, kHeightEntry, normalGeometry().height());
    } else {
        WriteProfileInt(kWindowSection, kWidthEntry, width());
        WriteProfileInt(kWindowSection, kHeightEntry, height());
    }
    // If the splitter has no sizes, value(0) gives 0, which RestoreLayout ignores.
    WriteProfileInt(kWindowSection, kTreeWidthEntry, m_splitter->sizes().value(0));
    for (int column = 0; column < CFileListModel::ColumnCount; ++column)
        WriteProfileInt(kWindowSection, QLatin1String(kColumnEntries[column]), m_pFilesView->header()->sectionSize(column));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    SaveLayout();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Rows dragged out of the list carry files too, but are no archive to open.
    if (event->source())
        return;
    // Without this acceptance Qt delivers no drop, so other drags end here.
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    CWinApp* app = CWinApp::GetCurrent();
    if (path.isEmpty() || !app)
        return;
    event->acceptProposedAction();
    // Opened once the drag is over, so that a message box of the open does
    // not run inside the drag's own event handling.
    const std::string nativePath = QFile::encodeName(path).toStdString();
    // The path is captured by value and the application is looked up again when the timer fires.
    // With app as the context object, the call is dropped if the application object goes first.
    QTimer::singleShot(0, app, [nativePath] {
        if (CWinApp* current = CWinApp::GetCurrent())
            current->OpenDocumentFile(nativePath);
    });
}

void CMainFrame::SetActiveView(QWidget* view)
{
    // Other widgets are ignored, so that OnCmdMsg and ActivateOtherPane can take an active view
    // that is not the tree to be the list.
    if (view == m_pDirView || view == m_pFilesView)
        m_pActiveView = view;
}

void CMainFrame::ActivateOtherPane()
{
    // With two panes, next and previous are the same step, so F6 and Shift+F6 both come here.
    QWidget* next = m_pActiveView == m_pDirView ? static_cast<QWidget*>(m_pFilesView) : m_pDirView;
    SetActiveView(next);
    next->setFocus(Qt::OtherFocusReason);
}

QAction* CMainFrame::MakeCommandAction(const QString& text, int id)
{
    auto* action = new QAction(text, this);
    action->setStatusTip(CommandPrompt(id));
    connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
    return action;
}

QAction* CMainFrame::AddMenuItem(QMenu* menu, const QString& text, int id)
{
    QAction* action = MakeCommandAction(text, id);
    menu->addAction(action);
    // Recorded by id so that BuildAccelerators can attach keys to the item and UpdateCommandUI can
    // grey it.
    m_menuActions.emplace(id, action);
    return action;
}

void CMainFrame::BuildMenus()
{
    QMenuBar* bar = menuBar();

    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    // The part after the tab is display text; the working key comes from the table in
    // BuildAccelerators, so the two have to be changed together.
    AddMenuItem(m_fileMenu, QStringLiteral("&Open...\tCtrl+O"), cmd::ID_FILE_OPEN);
    AddMenuItem(m_fileMenu, QStringLiteral("&Extract...\tCtrl+E"), cmd::ID_FILE_EXTRACT);
    m_fileMenu->addSeparator();
    // Recent files are inserted before this second separator, which puts them between the two.
    m_recentAfter = m_fileMenu->addSeparator();
    AddMenuItem(m_fileMenu, QStringLiteral("E&xit"), cmd::ID_APP_EXIT);
    // Refreshes item states and the recent files just before the menu appears, so they need not be
    // updated whenever something changes.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    AddMenuItem(edit, QStringLiteral("&Undo\tCtrl+Z"), cmd::ID_EDIT_UNDO);
    edit->addSeparator();
    AddMenuItem(edit, QStringLiteral("Cu&t\tCtrl+X"), cmd::ID_EDIT_CUT);
    AddMenuItem(edit, QStringLiteral("&Copy\tCtrl+C"), cmd::ID_EDIT_COPY);
    AddMenuItem(edit, QStringLiteral("&Paste\tCtrl+V"), cmd::ID_EDIT_PASTE);
    connect(edit, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    AddMenuItem(view, QStringLiteral("&Toolbar"), cmd::ID_VIEW_TOOLBAR)->setCheckable(true);
    AddMenuItem(view, QStringLiteral("&Status Bar"), cmd::ID_VIEW_STATUS_BAR)->setCheckable(true);
    view->addSeparator();
    AddMenuItem(view, QStringLiteral("&Options..."), cmd::ID_OPTIONS);
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddMenuItem(help, QStringLiteral("&About Vaultpry..."), cmd::ID_APP_ABOUT);
    connect(help, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);

    m_menus = {m_fileMenu, edit, view, help};
    // Needs m_fileMenu and m_recentAfter, so it cannot run before the File menu is built.
    UpdateRecentFileMenu();
}

void CMainFrame::BuildAccelerators()
{
    // Used twice: here to give actions their shortcuts, and in eventFilter to recognise keys whose
    // command nobody handles.
    m_accelerators = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), cmd::ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), cmd::ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), cmd::ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), cmd::ID_EDIT_UNDO},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), cmd::ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), cmd::ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), cmd::ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), cmd::ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), cmd::ID_PREV_PANE},
        // The File menu shows Ctrl+E beside Extract, so the key does what it says.
        {QKeySequence(Qt::CTRL | Qt::Key_E), cmd::ID_FILE_EXTRACT},
    };

    // setShortcuts replaces an action's whole list, so the keys are first gathered by command.
    // Undo, for example, gets Ctrl+Z and Alt+Backspace in one call.
    std::map<int, QList<QKeySequence>> keysOf;
    for (const Accelerator& accelerator : m_accelerators)
        keysOf[accelerator.id].append(accelerator.keys);
    for (const auto& [id, keys] : keysOf) {
        // Looks among the menu items, so BuildMenus has to run first; otherwise a command would
        // get a separate key action besides its menu item.
        auto menuItem = m_menuActions.find(id);
        QAction* action = menuItem != m_menuActions.end() ? menuItem->second : nullptr;
        if (!action) {
            action = MakeCommandAction(QString(), id);
            addAction(action);  // a key without a menu item, live while the window has focus
            m_keyOnlyActions.push_back(action);
        }
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

QAction* CMainFrame::GetMenuAction(int id) const
{
    auto it = m_menuActions.find(id);
    return it != m_menuActions.end() ? it->second : nullptr;
}

QAction* CMainFrame::GetToolBarAction(int id) const
{
    auto it = m_toolBarActions.find(id);
    return it != m_toolBarActions.end() ? it->second : nullptr;
}

QMenu* CMainFrame::GetMenu(int index) const
{
    // Index 0 is File, 1 Edit, 2 View and 3 Help; outside that range the result is null.
    return index >= 0 && index < static_cast<int>(m_menus.size()) ? m_menus[index] : nullptr;
}

QLabel* CMainFrame::GetIndicator(int indicatorId) const
{
    auto it = m_indicators.find(indicatorId);
    return it != m_indicators.end() ? it->second : nullptr;
}

void CMainFrame::UpdateRecentFileMenu()
{
    for (QAction* action : m_recentActions) {
        // The id stored in the action's data leads to its map entry, and the pointer comparison
        // makes sure that this action's entry goes and not another one under the same id. The loop
        // stops after the erase because the iterator is no longer valid.
        auto range = m_menuActions.equal_range(action->data().toInt());
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == action) {
                m_menuActions.erase(it);
                break;
            }
        }
        m_fileMenu->removeAction(action);
        // Deletion waits for the event loop, so a rebuild that runs while one of these actions is
        // still being handled does not destroy it under its caller.
        action->deleteLater();
    }
    m_recentActions.clear();
    m_recentPlaceholder = nullptr;

    CWinApp* app = CWinApp::GetCurrent();
    const CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    if (!list || list->GetCount() == 0) {
        // The place of the list, greyed while it is empty.
        QAction* placeholder = MakeCommandAction(QStringLiteral("Recent File"), cmd::ID_FILE_MRU_FILE1);
        placeholder->setData(cmd::ID_FILE_MRU_FILE1);
        placeholder->setEnabled(false);
        // Remembered so that UpdateCommandUI skips it; a probe of its id could otherwise enable
        // it.
        m_recentPlaceholder = placeholder;
        m_fileMenu->insertAction(m_recentAfter, placeholder);
        m_menuActions.emplace(cmd::ID_FILE_MRU_FILE1, placeholder);
        m_recentActions.push_back(placeholder);
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        // The ids run on from the first one: the third file, with i = 2, gets ID_FILE_MRU_FILE1 +
        // 2.
        const int id = cmd::ID_FILE_MRU_FILE1 + i;
        QAction* entry = MakeCommandAction(list->GetMenuText(i), id);
        entry->setData(id);
        // Inserting before the same separator each time puts an entry after the previous one,
        // which keeps the list's order.
        m_fileMenu->insertAction(m_recentAfter, entry);
        m_menuActions.emplace(id, entry);
        m_recentActions.push_back(entry);
    }
}

void CMainFrame::UpdateCommandUI()
{
    // Comes first because it replaces entries of m_menuActions; the loop below then probes the new
    // ones and does not meet removed actions.
    UpdateRecentFileMenu();
    for (const auto& [id, action] : m_menuActions) {
        if (action == m_recentPlaceholder)
            continue;  // the placeholder stays greyed
        action->setEnabled(OnCmdMsg(id, true));
    }
    // These stay enabled without a probe; triggering one whose command is unhandled just makes
    // OnCmdMsg return false.
    for (QAction* action : m_keyOnlyActions)
        action->setEnabled(true);
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // window is not yet shown, as during construction, and would clear the check mark.
    if (QAction* toolbarItem = GetMenuAction(cmd::ID_VIEW_TOOLBAR))
        toolbarItem->setChecked(!m_toolBar->isHidden());
    if (QAction* statusItem = GetMenuAction(cmd::ID_VIEW_STATUS_BAR))
        statusItem->setChecked(!m_statusBar->isHidden());
}

void CMainFrame::UpdateIndicators()
{
    const KeyIndicatorState state = QueryKeyIndicators();
    const std::pair<int, bool> lamps[] = {{cmd::ID_INDICATOR_CAPS, state.capsLock},
                                          {cmd::ID_INDICATOR_NUM, state.numLock},
                                          {cmd::ID_INDICATOR_SCRL, state.scrollLock}};
    for (const auto& [id, on] : lamps) {
        QLabel* indicator = m_indicators[id];
        const QString text = on ? indicator->property("indicatorText").toString() : QString();
        // The timer calls this four times a second, so the label is touched only when its text
        // differs.
        if (indicator->text() != text)
            indicator->setText(text);
    }
}

// Returns whether the command is handled. With probe set nothing is carried out, so a new command
// needs its action inside the probe check; otherwise opening a menu would run it.
bool CMainFrame::OnCmdMsg(int id, bool probe)
{
    // The active pane first.
    if (id == cmd::ID_FILE_EXTRACT && m_pActiveView) {
        if (!probe) {
            if (m_pActiveView == m_pDirView)
                m_pDirView->OnExtract();
            else
                m_pFilesView->OnExtract();
        }
        // Reported as handled even with no row or folder selected, so Extract stays enabled and
        // the pane decides what to do.
        return true;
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
            // Brings the menu's check mark in line with the new state at once.
            UpdateCommandUI();
        }
        return true;
    case cmd::ID_VIEW_STATUS_BAR:
        if (!probe) {
            m_statusBar->setVisible(m_statusBar->isHidden());
            UpdateCommandUI();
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
    // Last in the chain: without an application object, or when it does not know the id, the
    // command counts as unhandled.
    return app && app->OnCmdMsg(id, probe);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The fly-by prompt of the item under the pointer, "Ready" when none.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Handled here and not by QMainWindow, which would show the tip as a temporary status bar
        // message and so cover the extraction note.
        m_messageLine->setText(tip.isEmpty() ? IdleMessage() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Escape closes the filter and lifts it; Down moves into the list and leaves the filter in
    // force. Returning true keeps the key from the field itself.
    if (watched == m_filterEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            HideFilter();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_pFilesView->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // The filter sits on the application and sees events of other windows too; the window() test
    // leaves keys typed in dialogs alone.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const Accelerator& accelerator : m_accelerators) {
            // If nobody handles Ctrl+N, for example, the probe is false and the key stops here.
            // Keys of handled commands, and keys not in the table, go on to the focused widget.
            if (accelerator.keys == keys && !OnCmdMsg(accelerator.id, true))
                return true;  // an accelerator of an unhandled command: nothing happens
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
