#pragma once
// The launcher window: the Veridane title picture filling the window, the
// buttons that switch the modification on and off, the "Disable Hunter
// Seeker" box choosing the rules version, the GO picture that starts the
// game, and the File and About menus.
//
// The window works in one game folder, the one whose path it names, and
// follows it: the folder's state is read with the launcher's record of its
// switches (SwitchJournal.h) when the window is made, whenever it is
// activated and whenever the folder changes, and the buttons, the box, the
// status line (which names the folder; cut with "..." where too long, whole
// in its tooltip) and View, Details show it. A folder renamed or replaced
// under the window is noticed on activation and before each action: the
// window takes the folder now at its path, reads it again and says so in
// the status line, and the action does not run.
//
// A switch first finishes a switch a killed launcher left (or one that was
// cut between a link and an unlink), then runs as one recorded plan and
// shows at most one message. Enable renames nothing when a group cannot
// switch for a reason other than a missing Veridane file. Disable asks once
// before storing as Veridane's a file that changed since Enable put it in
// place, or putting back a backup that changed.
//
// While the game started by GO runs, GO, Enable and Disable are off and the
// status line says "The game is running". When the rules group is on, the "Disable Hunter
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
#include <functional>
#include <set>

#include <QMainWindow>
#include <QPointer>

#include "FolderHandle.h"
#include "FolderState.h"
#include "NoReplaceRename.h"
#include "SwitchPlan.h"

class GameWatch;
class ImageControl;
class PanelControl;
class QAction;
class QCheckBox;
class DetailsWindow;
class ElidedLabel;
class QCloseEvent;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeWidget;
struct SwitchRecord;

// Takes the single-instance lock of a game folder for this window: false
// when another launcher works in that folder (which is then brought to the
// front).
using FolderClaim = std::function<bool(const QString& folder)>;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window over `gameFolder` (empty: the working folder), at
    // its designed place when that fits the screen, and runs FormCreate: a
    // folder without "sun.exe" offers the folder chooser; in the game's
    // folder "vdtitle.jpg" is loaded (a failure is shown as one message) and
    // the state is read from the folder.
    // `claim`, when given, is asked before the window moves to another folder.
    explicit TForm1(const QString& gameFolder = QString(), QWidget* parent = nullptr, FolderClaim claim = {});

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
    QMenu* View1;
    QAction* Details1;
    QAction* Go1;
    QAction* Exit1;
    QCheckBox* HS;
    PanelControl* Panel1;
    ImageControl* Image1;
    // The switch state in words, in the status line under the picture.
    ElidedLabel* StateText;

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
    // Shows the Details window: each group, its state and why.
    void DetailsClick(QObject* sender);
    // The Details window's list, once shown.
    QTreeWidget* DetailsList() const;

    // The game folder the window works in.
    QString GameFolder() const;
    // The game started by GO still runs.
    bool GameRunning() const;
    // The game's processes seen so far that still run.
    std::set<qint64> GameProcesses() const;
#ifndef _WIN32
    // The system calls behind the renames, for tests that play file systems.
    void SetRenameCalls(RenameCalls calls)
    {
        m_renameCalls = std::move(calls);
    }
#endif
    // Reads the folder's state and makes the window show it.
    void RefreshState();
    // The game folder was taken by another launcher when the window was to
    // move there: the window has no game folder of its own.
    bool YieldedFolder() const
    {
        return m_yielded;
    }
    // The folder at the window's path is still the one it works in; if not,
    // takes the one there now, reads it and says so, and returns false.
    bool CheckFolder();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender);
    // Makes and runs the plan; true when it had renames to make (whether
    // or not the folder let them all happen).
    bool RunPlan(bool switchOn);
    // Loads the folder's record (a record that cannot be read is started
    // anew, with a note in `notes`).
    SwitchRecord LoadRecord(std::vector<std::string>& notes) const;
    // Finishes a switch left unfinished and repairs two names of one file;
    // notes in `notes`.
    void SettleFolder(SwitchRecord& record, std::vector<std::string>& notes);
    // Asks about files changed since Enable, and makes the plan follow the
    // answer; false when the player cancelled.
    bool AskAboutChanges(SwitchPlan& plan, const SwitchRecord& record, std::vector<std::string>& notes);
    void ShowState(const FolderState& state);
    void FillDetails();
    bool FolderHoldsGame() const;
    // Offers the folder chooser; true when a folder with the game was chosen,
    // which the window then works in.
    bool OfferFolderChooser();
    bool SetGameFolder(const QString& folder);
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
    // The player cancelled the last Disable at its question.
    bool m_cancelled = false;
    // Closing waits for the game to end, then switches off.
    bool m_closeWhenGameEnds = false;
    FolderClaim m_claim;
    bool m_yielded = false;
    // The folder as last read, for Details.
    FolderState m_state;
    QPointer<DetailsWindow> m_details;
};
