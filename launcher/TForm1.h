#pragma once
// The launcher window: the Veridane title picture filling the window, the
// buttons that switch the modification on and off, the "Disable Hunter
// Seeker" box choosing the rules version, the GO picture that starts the
// game, and the File and About menus.
//
// The window works in one game folder, opened once when it is made. At
// start it reads the folder: when every file group is switched on it starts
// in the On state with the "Disable Hunter Seeker" box set to the rules
// version found and locked. The status line says in words whether Veridane
// is on, off or partly on, read from the folder again after every plan.
//
// Closing the window switches the modification off only when it was
// switched on in this run and not switched off since (found on at start does
// not count); File, Exit ends the program without closing the window and
// leaves the files as they are.
#include <QMainWindow>

#include "FolderHandle.h"
#include "SwitchState.h"

class ImageControl;
class PanelControl;
class QAction;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window over `gameFolder` (empty: the working folder) and
    // runs FormCreate: a folder without "sun.exe" gives one message that
    // names it; otherwise "vdtitle.jpg" is loaded (a failure is shown as one
    // message) and the switch state is read from the folder.
    explicit TForm1(const QString& gameFolder = QString(), QWidget* parent = nullptr);

    // The controls, children of the window's client area (or menu bar).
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

    // Switch the modification on / off in the game folder (failures are
    // shown one message at a time), then set the controls' new state. In a
    // folder without "sun.exe" they rename nothing and show one message.
    void EnableClick(QObject* sender);
    void DisableClick(QObject* sender);
    // Starts "sun.exe" from the game folder without waiting.
    void GoClick(QObject* sender);
    void About1Click(QObject* sender);
    // Ends the program at once, without FormClose.
    void Exit1Click(QObject* sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender);
    bool RunPlan(bool switchOn);
    // Sets the status line from the folder; returns what it read.
    SwitchState ShowState();
    bool FolderHoldsGame() const;
    void ShowNoGameMessage() const;

    FolderHandle m_folder;
    // Switched on in this run and not switched off since.
    bool m_switchedOn = false;
};
