#include "TForm1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "FolderRenamer.h"
#include "GameStarter.h"
#include "ImageControl.h"
#include "JpegPicture.h"
#include "LauncherArt.h"
#include "LauncherSettings.h"
#include "PanelControl.h"
#include "ShowMessage.h"
#include "SwitchPlan.h"
#include "SwitchState.h"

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

    auto* client = new QWidget(this);
    setCentralWidget(client);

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

    FormCreate(this);
}

void TForm1::FormCreate(QObject*)
{
    if (!FolderHoldsGame()) {
        // The picture lies in the game folder too: one message says it all.
        ShowNoGameMessage();
        StateText->setText(QStringLiteral("No game in this folder"));
        return;
    }
    QString error;
    const QImage picture = LoadJpegPicture(m_folder, "vdtitle.jpg", &error);
    if (picture.isNull())
        ShowMessage(error);
    else
        Backgnd->setPicture(picture);

    const SwitchState state = ShowState();
    if (state.allOn) {
        // Found on: the On state, the box showing and locking the rules
        // version in use so that Disable stores it back under its own name.
        HS->setChecked(state.hunterSeekerDisabled);
        Enable->setEnabled(false);
        Disable->setEnabled(true);
        HS->setEnabled(false);
    }
}

bool TForm1::FolderHoldsGame() const
{
    return !m_folder.Find("sun.exe").empty();
}

void TForm1::ShowNoGameMessage() const
{
    ShowMessage(QStringLiteral("There is no sun.exe in the folder %1, so it is not the game's folder. "
                               "Start the launcher in the game's folder, or give that folder on its "
                               "command line: launcher GAME_FOLDER")
                    .arg(QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(m_folder.path())))));
}

SwitchState TForm1::ShowState()
{
    const SwitchState state = ReadSwitchState(m_folder);
    StateText->setText(QString::fromStdString(DescribeSwitchState(state)));
    return state;
}

bool TForm1::RunPlan(bool switchOn)
{
    if (!FolderHoldsGame()) {
        ShowNoGameMessage();
        return false;
    }
    const FolderRenamer renamer(m_folder);
    SwitchEnvironment environment;
    environment.rename = [&renamer](const std::string& from, const std::string& to) {
        return renamer.Rename(from, to);
    };
    environment.canRename = [&renamer](const std::string& from, const std::string& to, const std::string& vacated) {
        return renamer.CheckRename(from, to, vacated) == 0;
    };
    environment.hsChecked = [this] { return HS->checkState() == Qt::Checked; };
    environment.showMessage = [](const std::string& text) { ShowMessage(QString::fromStdString(text)); };
    RunSwitchPlan(switchOn ? SwitchOnPlan() : SwitchOffPlan(), environment);
    ShowState();
    return true;
}

void TForm1::EnableClick(QObject*)
{
    if (!RunPlan(true))
        return;
    m_switchedOn = true;
    Enable->setEnabled(false);
    Disable->setEnabled(true);
    HS->setEnabled(false);
}

void TForm1::DisableClick(QObject*)
{
    if (!RunPlan(false))
        return;
    m_switchedOn = false;
    Disable->setEnabled(false);
    Enable->setEnabled(true);
    HS->setEnabled(true);
}

void TForm1::GoClick(QObject*)
{
    ShellStart(QStringLiteral("sun.exe"), QString(), QFile::decodeName(QByteArray::fromStdString(m_folder.path())),
               kShowWindow);
}

void TForm1::About1Click(QObject*)
{
    ShowMessage(QStringLiteral("By Orsolin, 2000, email: ") + AuthorEmail());
    ShowMessage(QStringLiteral("Check out my site at: ") + AuthorWebPage());
}

void TForm1::Exit1Click(QObject*)
{
    // exit() ends the event loop without closing any window; quit() would
    // close the window first and so switch the modification off.
    QCoreApplication::exit(0);
}

void TForm1::FormClose(QObject*)
{
    if (m_switchedOn)
        DisableClick(this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose(this);
    event->accept();
}
