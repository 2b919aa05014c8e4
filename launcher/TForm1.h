#pragma once
// The launcher window: the Veridane title picture filling the window, the
// buttons that switch the modification on and off, the "Disable Hunter
// Seeker" box choosing the rules version, the GO picture that starts the
// game, and the File and About menus.
//
// The window works in one game folder and follows it: the folder's state is
// read when the window is made, whenever it is activated and whenever the
// folder changes, and the buttons, the box and the status line (which names
// the folder) show it. When the rules group is on, the "Disable Hunter
// Seeker" box shows the version in use and is locked. A plan switches only
// the groups that have something to do; with nothing to do it says so in
// the status line. A folder without "sun.exe" offers a folder chooser; the
// folder chosen is kept for the next start.
//
// Closing the window switches the modification off when it was switched on
// in this run and not switched off since (found on at start does not count),
// but never under the running game: while the game started by GO runs,
// closing (and File, Exit after switching on) leaves the window up, and it
// switches off and closes when the game ends. Otherwise File, Exit ends the
// program without closing the window and leaves the files as they are.
#include <QMainWindow>

#include "FolderHandle.h"
#include "FolderState.h"
#include "NoReplaceRename.h"

class GameWatch;
class ImageControl;
class PanelControl;
class QAction;
class QCheckBox;
class QCloseEvent;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window over `gameFolder` (empty: the working folder), at
    // its designed place when that fits the screen, and runs FormCreate: a
    // folder without "sun.exe" offers the folder chooser; in the game's
    // folder "vdtitle.jpg" is loaded (a failure is shown as one message) and
    // the state is read from the folder.
    explicit TForm1(const QString& gameFolder = QString(), QWidget* parent = nullptr);

    // The controls, children of the window's 640 x 400 client area (which
    // scrolls when the screen is too small for it) or of the menu bar.
    ImageControl* Backgnd;
    QPushButton* Enable;
    QPushButton* Disable;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Enable1;
    QAction* Disable1;
    QAction* About1;
    QAction* Go1;
    QAction* Exit1;
    QCheckBox* HS;
    PanelControl* Panel1;
    ImageControl* Image1;
    // The switch state in words, in the status line under the picture.
    QLabel* StateText;

    // Switch the modification on / off in the game folder: every rename
    // first, then the controls follow the folder, then the messages show one
    // at a time. In a folder without "sun.exe" they rename nothing and offer
    // the folder chooser.
    void EnableClick(QObject* sender);
    void DisableClick(QObject* sender);
    // Starts "sun.exe" from the game folder without waiting, and watches it.
    void GoClick(QObject* sender);
    void About1Click(QObject* sender);
    // Ends the program at once, without FormClose; after switching on while
    // the game runs, waits for the game as closing does.
    void Exit1Click(QObject* sender);

    // The game folder the window works in.
    QString GameFolder() const;
    // The game started by GO still runs.
    bool GameRunning() const;
#ifndef _WIN32
    // The system calls behind the renames, for tests that play file systems.
    void SetRenameCalls(RenameCalls calls)
    {
        m_renameCalls = std::move(calls);
    }
#endif
    // Reads the folder's state and makes the window show it.
    void RefreshState();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender);
    // Makes and runs the plan; true when it had renames to make (whether
    // or not the folder let them all happen).
    bool RunPlan(bool switchOn);
    // The folder's state, with the groups this run moved in alone taken as on.
    FolderState ReadState();
    bool FolderHoldsGame() const;
    // Offers the folder chooser; true when a folder with the game was chosen,
    // which the window then works in.
    bool OfferFolderChooser();
    void SetGameFolder(const QString& folder);
    void FitToScreen();
    void WaitForGameToEnd();
    void GameEnded();
    QString FolderText() const;

    FolderHandle m_folder;
    QFileSystemWatcher* m_watcher = nullptr;
    GameWatch* m_game = nullptr;
#ifndef _WIN32
    RenameCalls m_renameCalls = RenameCalls::System();
#endif
    // Switched on in this run and not switched off since.
    bool m_switchedOn = false;
    // Closing waits for the game to end, then switches off.
    bool m_closeWhenGameEnds = false;
    // Game files this run moved the modification's file in as, where the
    // game had none: the folder's names alone cannot tell them on.
    std::vector<std::string> m_movedInAlone;
};
