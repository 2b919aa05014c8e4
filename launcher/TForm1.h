#pragma once
// The launcher window: the Veridane title picture filling the window, the
// buttons that switch the modification on and off, the "Disable Hunter
// Seeker" box choosing the rules version, the GO picture that starts the
// game, and the File and About menus.
//
// The switch state lives only in the controls: `Enable` disabled means the
// modification was switched on in this run and not yet off. Closing the
// window in that state switches it off first; File, Exit ends the program
// without closing the window and leaves the files as they are.
#include <QMainWindow>

class ImageControl;
class PanelControl;
class QAction;
class QCheckBox;
class QCloseEvent;
class QMenu;
class QMenuBar;
class QPushButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate, which loads "vdtitle.jpg" from
    // the working folder (a failure is shown as one message first). The
    // working folder is the game's folder throughout.
    explicit TForm1(QWidget* parent = nullptr);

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

    // Switch the modification on / off in the working folder (failures are
    // shown one message at a time), then set the controls' new state.
    void EnableClick(QObject* sender);
    void DisableClick(QObject* sender);
    // Starts "sun.exe" from the working folder without waiting.
    void GoClick(QObject* sender);
    void About1Click(QObject* sender);
    // Ends the program at once, without FormClose.
    void Exit1Click(QObject* sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender);
    void RunPlan(bool switchOn);
};
