#include "TForm1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include "FolderRenamer.h"
#include "GameFolderChooser.h"
#include "GameStarter.h"
#include "GameWatch.h"
#include "ImageControl.h"
#include "JpegPicture.h"
#include "LauncherArt.h"
#include "LauncherSettings.h"
#include "PanelControl.h"
#include "ScreenFit.h"
#include "ShowMessage.h"
#include "SwitchPlan.h"

namespace {

// Menu texts carry no access keys; '&' would make one in Qt.
QAction* AddMenuItem(QMenu* menu, const char* text)
{
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setShortcut(QKeySequence());
    return action;
}

// Makes the control's font smaller until its caption fits its fixed width,
// as far as the text stays legible, so a wider substitute face does not
// cut the caption off.
void FitCaption(QWidget* control)
{
    QFont font = control->font();
    while (control->sizeHint().width() > control->width() && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
        control->setFont(font);
    }
}

} // namespace

TForm1::TForm1(const QString& gameFolder, QWidget* parent)
    : QMainWindow(parent),
      m_folder(QFile::encodeName(gameFolder.isEmpty() ? QDir::currentPath() : gameFolder).toStdString())
{
    m_game = new GameWatch(this);
    connect(m_game, &GameWatch::ended, this, &TForm1::GameEnded);
    m_watcher = new QFileSystemWatcher(this);
    // Changes made by anyone (the player, a file manager, our own plans)
    // show at once.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { RefreshState(); });

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veridane Launcher -v0.3 BETA 3/3/00 by Quelbrand (Orsolin)"));
    setWindowIcon(LauncherIcon());

    // 8 points at 96 pixels per inch. Where the face is missing, faces of
    // about its width come first: the controls have fixed sizes.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    // The controls keep their places on a 640 x 400 client; on a screen too
    // small for the window the client scrolls instead of being cut off.
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(640, 400);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(client);
    setCentralWidget(scroller);

    Backgnd = new ImageControl(client);
    Backgnd->setObjectName(QStringLiteral("Backgnd"));
    Backgnd->setAutoSize(true);
    Backgnd->setGeometry(0, 0, 640, 400);

    Enable = new QPushButton(QStringLiteral("Enable"), client);
    Enable->setObjectName(QStringLiteral("Enable"));
    Enable->setGeometry(168, 360, 75, 25);

    Disable = new QPushButton(QStringLiteral("Disable"), client);
    Disable->setObjectName(QStringLiteral("Disable"));
    Disable->setGeometry(400, 360, 75, 25);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);
    File1 = MainMenu1->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    Enable1 = AddMenuItem(File1, "Enable");
    Disable1 = AddMenuItem(File1, "Disable");
    Go1 = AddMenuItem(File1, "GO!");
    Exit1 = AddMenuItem(File1, "Exit");
    // A menu-bar item with nothing under it: choosing it runs About.
    About1 = MainMenu1->addAction(QStringLiteral("About"));
    Enable1->setObjectName(QStringLiteral("Enable1"));
    Disable1->setObjectName(QStringLiteral("Disable1"));
    Go1->setObjectName(QStringLiteral("Go1"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    About1->setObjectName(QStringLiteral("About1"));

    HS = new QCheckBox(QStringLiteral("Disable Hunter Seeker"), client);
    HS->setObjectName(QStringLiteral("HS"));
    HS->setGeometry(256, 376, 137, 17);
    HS->setAutoFillBackground(true);
    FitCaption(HS);

    Panel1 = new PanelControl(QStringLiteral("Panel1"), client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(248, 320, 145, 49);

    Image1 = new ImageControl(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 129, 33);
    Image1->setPicture(GoPicture());

    // The picture lies beneath everything else on the client area.
    Backgnd->lower();
    setTabOrder(Enable, Disable);
    setTabOrder(Disable, HS);

    connect(Enable, &QPushButton::clicked, this, [this] { EnableClick(Enable); });
    connect(Disable, &QPushButton::clicked, this, [this] { DisableClick(Disable); });
    connect(Enable1, &QAction::triggered, this, [this] { EnableClick(Enable1); });
    connect(Disable1, &QAction::triggered, this, [this] { DisableClick(Disable1); });
    connect(Go1, &QAction::triggered, this, [this] { GoClick(Go1); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(Exit1); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(About1); });
    connect(Panel1, &PanelControl::clicked, this, [this] { GoClick(Panel1); });
    connect(Image1, &ImageControl::clicked, this, [this] { GoClick(Image1); });

    StateText = new QLabel(this);
    StateText->setObjectName(QStringLiteral("StateText"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StateText, 1);

    // The client area is 640 x 400 between the menu bar and the status line.
    move(200, 108);
    resize(640, 400 + MainMenu1->sizeHint().height() + statusBar()->sizeHint().height());
    FitToScreen();

    FormCreate(this);
}

void TForm1::FitToScreen()
{
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = FitWindowToArea(geometry(), screen->availableGeometry(), EstimatedWindowFrame());
    if (fitted == geometry())
        return;
    setGeometry(fitted);
    // Cut down, the client shows its controls first: the buttons, the box
    // and GO lie around this point at the picture's foot.
    if (auto* scroller = qobject_cast<QScrollArea*>(centralWidget()))
        QTimer::singleShot(0, scroller, [scroller] { scroller->ensureVisible(321, 357, 170, 45); });
}

void TForm1::FormCreate(QObject*)
{
    if (!FolderHoldsGame() && !OfferFolderChooser()) {
        RefreshState();
        return;
    }
    QString error;
    const QImage picture = LoadJpegPicture(m_folder, "vdtitle.jpg", &error);
    if (picture.isNull())
        ShowMessage(error);
    else
        Backgnd->setPicture(picture);
    RefreshState();
}

QString TForm1::GameFolder() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_folder.path()));
}

QString TForm1::FolderText() const
{
    return QDir::toNativeSeparators(GameFolder());
}

bool TForm1::FolderHoldsGame() const
{
    return !m_folder.Find("sun.exe").empty();
}

bool TForm1::OfferFolderChooser()
{
    const QString chosen = ChooseGameFolderInteractively(this, GameFolder());
    if (chosen.isEmpty())
        return false;
    if (!HoldsGame(chosen)) {
        ShowMessage(QStringLiteral("There is no sun.exe in the folder %1, so it is not the game's folder.")
                        .arg(QDir::toNativeSeparators(chosen)));
        return false;
    }
    SetGameFolder(chosen);
    RememberGameFolder(chosen);
    return true;
}

void TForm1::SetGameFolder(const QString& folder)
{
    m_folder = FolderHandle(QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())).toStdString());
    m_movedInAlone.clear();
}

void TForm1::RefreshState()
{
    const QString watched = GameFolder();
    if (m_watcher->directories() != QStringList{watched}) {
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_watcher->addPath(watched);
    }
    if (!FolderHoldsGame()) {
        StateText->setText(QStringLiteral("There is no sun.exe in %1").arg(FolderText()));
        return;
    }
    const FolderState state = ReadState();
    const GroupState& rules = state.Rules();
    if (rules.status == GroupStatus::On) {
        // The box shows the rules version in place and stays put, so that
        // Disable stores it back under its own name.
        HS->setChecked(rules.version == RulesVersion::HunterSeekerDisabled);
        HS->setEnabled(false);
    } else {
        HS->setEnabled(true);
    }
    Enable->setEnabled(!state.AllOn());
    Disable->setEnabled(!state.AllOff());
    if (m_closeWhenGameEnds)
        StateText->setText(QStringLiteral("Veridane will be switched off when the game ends"));
    else
        StateText->setText(QString::fromStdString(DescribeFolderState(state, FolderText().toStdString())));
}

FolderState TForm1::ReadState()
{
    FolderState state = ReadFolderState(m_folder);
    state.TakeAsOn(m_movedInAlone);
    return state;
}

bool TForm1::RunPlan(bool switchOn)
{
    if (!FolderHoldsGame() && !OfferFolderChooser()) {
        RefreshState();
        return false;
    }
#ifdef _WIN32
    const FolderRenamer renamer(m_folder);
#else
    const FolderRenamer renamer(m_folder, m_renameCalls);
#endif
    const FolderState state = ReadState();
    const bool hs = HS->checkState() == Qt::Checked;
    const SwitchPlan plan = switchOn ? PlanSwitchOn(state, hs) : PlanSwitchOff(state, hs);
    if (plan.NothingToDo()) {
        RefreshState();
        StateText->setText(QStringLiteral("Nothing to switch %1: %2").arg(switchOn ? "on" : "off", StateText->text()));
        return false;
    }
    // Every rename first: a message box waiting for the player never holds
    // a group half-way.
    const std::vector<std::string> messages = RunSwitchPlan(
        plan, [&renamer](const std::string& from, const std::string& to) { return renamer.Rename(from, to); });
    bool renamed = false;
    for (const GroupPlan& group : plan.groups) {
        renamed = renamed || !group.renames.empty();
        if (group.movesInAlone)
            m_movedInAlone.emplace_back(group.group->gameFile);
    }
    RefreshState();
    for (const std::string& message : messages)
        ShowMessage(QString::fromStdString(message));
    return renamed;
}

void TForm1::EnableClick(QObject*)
{
    if (RunPlan(true))
        m_switchedOn = true;
}

void TForm1::DisableClick(QObject*)
{
    RunPlan(false);
    m_switchedOn = false;
}

void TForm1::GoClick(QObject*)
{
    if (!FolderHoldsGame() && !OfferFolderChooser()) {
        RefreshState();
        return;
    }
    qint64 processId = 0;
    if (ShellStart(QStringLiteral("sun.exe"), QString(), GameFolder(), kShowWindow, &processId))
        m_game->Watch(processId);
}

bool TForm1::GameRunning() const
{
    return m_game->Running();
}

void TForm1::About1Click(QObject*)
{
    ShowMessage(QStringLiteral("By Orsolin, 2000, email: ") + AuthorEmail());
    ShowMessage(QStringLiteral("Check out my site at: ") + AuthorWebPage());
}

void TForm1::Exit1Click(QObject*)
{
    if (m_switchedOn && GameRunning()) {
        WaitForGameToEnd();
        return;
    }
    // exit() ends the event loop without closing any window; quit() would
    // close the window first and so switch the modification off.
    QCoreApplication::exit(0);
}

void TForm1::FormClose(QObject*)
{
    if (m_switchedOn)
        DisableClick(this);
}

void TForm1::WaitForGameToEnd()
{
    m_closeWhenGameEnds = true;
    StateText->setText(QStringLiteral("Veridane will be switched off when the game ends"));
}

void TForm1::GameEnded()
{
    if (!m_closeWhenGameEnds)
        return;
    m_closeWhenGameEnds = false;
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The game reads its files while it runs: switching off under it would
    // hand it a mix of both.
    if (m_switchedOn && GameRunning()) {
        WaitForGameToEnd();
        event->ignore();
        return;
    }
    FormClose(this);
    event->accept();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        RefreshState();
    return QMainWindow::event(event);
}
