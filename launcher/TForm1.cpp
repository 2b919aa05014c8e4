/*
 * Builds the launcher's window and drives the switch from its buttons, menus and events. Enable
 * and Disable lead to RunPlan, which checks the folder, settles what an earlier run left, reads
 * the state, plans, asks where files changed, renames and refreshes. m_folder is the game folder
 * the methods work in, and RefreshState brings what it finds there into m_state, the controls and
 * the details list. m_switchedOn remembers that this window enabled the modification, so closing
 * switches it off again; while the game runs, m_closeWhenGameEnds puts that off until GameEnded.
 */
#include "TForm1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include "AsciiCase.h"
#include "DetailsWindow.h"
#include "ElidedLabel.h"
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
#include "SwitchJournal.h"
#include "SwitchPlan.h"
#include "SwitchRecord.h"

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
    // The size hint is asked again after each step, as setFont changes it. The form's font is 11
    // pixels, so at most two steps are made, to 10 and to 9. A font set in points has a pixel size
    // of -1 and would be left as it is.
    while (control->sizeHint().width() > control->width() && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
        control->setFont(font);
    }
}

// "A", "A and B", "A, B and C".
QString JoinTexts(const QStringList& names)
{
    // Covers the empty list too, for which back() below would be invalid.
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.back();
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The order of the body matters. The game watch, the folder watcher and all controls must exist
// before FormCreate, the last call, because it reaches RefreshState, which uses them. The form's
// font is set before the controls are made, so that they take it over and FitCaption measures with
// it.
TForm1::TForm1(const QString& gameFolder, QWidget* parent, FolderClaim claim)
    : QMainWindow(parent),
      m_folder(QFile::encodeName(gameFolder.isEmpty() ? QDir::currentPath() : gameFolder).toStdString()),
      m_claim(std::move(claim))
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
    View1 = MainMenu1->addMenu(QStringLiteral("View"));
    View1->setObjectName(QStringLiteral("View1"));
    Details1 = AddMenuItem(View1, "Details");
    Details1->setObjectName(QStringLiteral("Details1"));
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
    // The box lies over the background picture; with its own background filled, the picture does
    // not show through behind the caption.
    HS->setAutoFillBackground(true);
    // Must come after setGeometry, as the caption is fitted to the width set there, 137.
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

    // A button and its menu item share one handler, and so do the GO menu item, the panel and the
    // picture on it. The sender is passed along, but the handlers do not look at it.
    connect(Enable, &QPushButton::clicked, this, [this] { EnableClick(Enable); });
    connect(Disable, &QPushButton::clicked, this, [this] { DisableClick(Disable); });
    connect(Enable1, &QAction::triggered, this, [this] { EnableClick(Enable1); });
    connect(Disable1, &QAction::triggered, this, [this] { DisableClick(Disable1); });
    connect(Go1, &QAction::triggered, this, [this] { GoClick(Go1); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(Exit1); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(About1); });
    connect(Details1, &QAction::triggered, this, [this] { DetailsClick(Details1); });
    connect(Panel1, &PanelControl::clicked, this, [this] { GoClick(Panel1); });
    connect(Image1, &ImageControl::clicked, this, [this] { GoClick(Image1); });

    StateText = new ElidedLabel(this);
    StateText->setObjectName(QStringLiteral("StateText"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StateText, 1);

    // The client area is 640 x 400 between the menu bar and the status line.
    move(200, 108);
    // The bars' heights are added, so that at full size the client keeps its 400 pixels and
    // nothing needs to scroll.
    resize(640, 400 + MainMenu1->sizeHint().height() + statusBar()->sizeHint().height());
    FitToScreen();

    FormCreate(this);
}

// Moves or shrinks the window to fit the screen its centre is on, or the primary screen when the
// centre is on none. The scrolling waits for the event loop, when the new size has reached the
// scroll area. Margins of 170 and 45 around (321, 357) ask for x 151 to 491 and y 312 to 402,
// which takes in Enable from x 168, Disable up to x 475 and the GO panel from y 320.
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

// Runs once, at the end of the constructor. Without a game folder, found or chosen, it only shows
// that state: no picture is loaded and no record is read. A picture that fails to load is reported
// and the start goes on.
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
    std::vector<std::string> notes;
    SwitchRecord record = LoadRecord(notes);
    SettleFolder(record, notes);
    // Refreshed before the notes are shown, so the window already has the settled state while the
    // message box waits.
    RefreshState();
    QStringList lines;
    for (const std::string& note : notes)
        lines << ToQString(note);
    if (!lines.isEmpty())
        ShowMessage(lines.join(QStringLiteral("\n\n")));
}

QString TForm1::GameFolder() const
{
    // The reverse of the encodeName in the constructor and SetGameFolder: FolderHandle holds the
    // path as bytes in the system's file name encoding.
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

// Returns true only when m_folder has become a folder with the game in it. The choice is checked,
// then claimed, and only then remembered, so a refused folder is not stored for the next start. It
// does not refresh the window; its callers do that whether it succeeds or not.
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
    if (!SetGameFolder(chosen))
        return false;
    RememberGameFolder(chosen);
    std::vector<std::string> notes;
    SwitchRecord record = LoadRecord(notes);
    SettleFolder(record, notes);
    for (const std::string& note : notes)
        ShowMessage(ToQString(note));
    return true;
}

// Changes m_folder only after the claim is granted, so on false the window still works in its old
// folder. An empty m_claim means there is nobody to ask. The path is made absolute and cleaned
// first, so that one folder given in two ways, such as with a trailing "..", is claimed under one
// text.
bool TForm1::SetGameFolder(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    // One window per folder: where another launcher works in it, that one
    // comes to the front and this window stays where it is.
    if (m_claim && !m_claim(absolute)) {
        // Set only when this window has no game folder of its own to fall back on.
        m_yielded = !FolderHoldsGame();
        return false;
    }
    m_folder = FolderHandle(QFile::encodeName(absolute).toStdString());
    return true;
}

// Tells whether the path still leads to the folder that m_folder was opened on, by comparing
// identities. If not, it opens the folder now at that path, settles and shows it. It returns false
// even when that works, so the caller drops its action: the player clicked on the state of another
// folder. On false the window is already refreshed.
bool TForm1::CheckFolder()
{
    const std::string there = FolderIdentityOf(m_folder.path());
    if (there == m_folder.Identity())
        return true;
    const QString was = FolderText();
    if (!SetGameFolder(GameFolder())) {
        RefreshState();
        StateText->setText(QStringLiteral("The folder %1 was renamed or replaced, and another launcher works in the "
                                          "folder now there")
                               .arg(was));
        return false;
    }
    std::vector<std::string> notes;
    SwitchRecord record = LoadRecord(notes);
    SettleFolder(record, notes);
    RefreshState();
    // The status text is read back here, so this must follow RefreshState, which writes the new
    // folder's state into it.
    StateText->setText(
        QStringLiteral("The folder %1 was renamed or replaced; read again: %2").arg(was, StateText->text()));
    return false;
}

// A record that cannot be read does not stop the launcher: the reason goes into `notes` and an
// empty record is used. The file itself is not touched here.
SwitchRecord TForm1::LoadRecord(std::vector<std::string>& notes) const
{
    SwitchRecord record;
    std::string error;
    if (!LoadSwitchRecord(m_folder.Identity(), record, error)) {
        notes.push_back("The launcher's record of this folder could not be read, and is started anew.\n" + error);
        record = SwitchRecord();
    }
    return record;
}

// Finishes or takes back a plan that was cut off, then repairs files left with two names, adding a
// note for the player on each. `record` is changed in place, so callers must go on with it and not
// with an earlier copy. Call it before reading the state to plan from, as it may rename files.
void TForm1::SettleFolder(SwitchRecord& record, std::vector<std::string>& notes)
{
    // Without an identity the folder has no record file of its own to save to.
    if (!FolderHoldsGame() || m_folder.Identity().empty())
        return;
#ifdef _WIN32
    const FolderRenamer renamer(m_folder);
#else
    const FolderRenamer renamer(m_folder, m_renameCalls);
#endif
    const std::string identity = m_folder.Identity();
    const Recovery recovery =
        RecoverPlan(m_folder, renamer, record,
                    [&identity](const SwitchRecord& r, std::string& e) { return SaveSwitchRecord(identity, r, e); });
    if (recovery.found) {
        std::string note = std::string("The launcher was stopped while switching Veridane ") +
                           (recovery.switchOn ? "on" : "off") + ".";
        auto list = [](const std::vector<std::string>& names) {
            QStringList texts;
            for (const std::string& name : names)
                texts << ToQString(name);
            return JoinTexts(texts).toStdString();
        };
        if (!recovery.finished.empty())
            note += "\nFinished: " + list(recovery.finished) + ".";
        if (!recovery.takenBack.empty())
            note += "\nTaken back, as a rename could not be made: " + list(recovery.takenBack) + ".";
        if (!recovery.leftAlone.empty())
            note += "\nLeft as they are, as the folder no longer matches the switch: " + list(recovery.leftAlone) + ".";
        notes.push_back(note);
    }
    // The state is read here and not earlier, because the recovery above may have renamed files.
    for (const std::string& gameFile : RepairSecondNames(ReadStateWithRecord(m_folder, record), renamer))
        notes.push_back(gameFile +
                        " had two names for one file, left by a move that was cut off; the move has "
                        "been finished.");
}

// Reads the folder anew and shows it. It runs at every change in the folder, after every plan and
// on activation, so it shows no message boxes.
void TForm1::RefreshState()
{
    const QString watched = GameFolder();
    // Compared on every refresh because QFileSystemWatcher drops a folder that was renamed or
    // removed; the list is then empty and the path is added again.
    if (m_watcher->directories() != QStringList{watched}) {
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_watcher->addPath(watched);
    }
    if (!FolderHoldsGame()) {
        m_state = FolderState();
        // Both buttons stay live without a game folder: a click leads to RunPlan, which offers the
        // folder chooser.
        Enable->setEnabled(!GameRunning());
        Disable->setEnabled(!GameRunning());
        StateText->setText(QStringLiteral("There is no sun.exe in %1").arg(FolderText()));
        FillDetails();
        return;
    }
    // These notes are dropped on purpose: shown here, an unreadable record would be reported again
    // at every refresh.
    std::vector<std::string> notes;
    ShowState(ReadStateWithRecord(m_folder, LoadRecord(notes)));
}

// Stores the state first, as FillDetails at the end reads m_state.
void TForm1::ShowState(const FolderState& state)
{
    m_state = state;
    const GroupState& rules = state.Rules();
    if (rules.status == GroupStatus::On) {
        // The box shows the rules version in place and stays put, so that
        // Disable stores it back under its own name.
        HS->setChecked(rules.version == RulesVersion::HunterSeekerDisabled);
        HS->setEnabled(false);
    } else {
        HS->setEnabled(true);
    }
    // The running game locks the switch: it reads its files while it runs.
    const bool running = GameRunning();
    // Partly on, both buttons are live: with Theme.ini on and the other groups off, Enable
    // finishes the switch and Disable undoes it. The menu items look only at the running game, so
    // they can be chosen with nothing to do, and RunPlan then says so.
    Enable->setEnabled(!running && !state.AllOn());
    Disable->setEnabled(!running && !state.AllOff());
    for (QAction* action : {Enable1, Disable1, Go1})
        action->setEnabled(!running);
    Panel1->setEnabled(!running);
    if (m_closeWhenGameEnds)
        StateText->setText(QStringLiteral("The game is running; Veridane will be switched off when it ends"));
    else if (running)
        StateText->setText(QStringLiteral("The game is running"));
    else
        StateText->setText(QString::fromStdString(DescribeFolderState(state, FolderText().toStdString())));
    FillDetails();
}

// Carries out one switch from the click to the message. The checks come in a fixed order: a
// running game ends it before a question is asked, then a folder with the game is needed, then
// that folder must still be the one shown. Only after that is the record loaded and settled and
// the plan made from a fresh reading, not from m_state, which may be out of date.
bool TForm1::RunPlan(bool switchOn)
{
    // Cleared at the start, so DisableClick does not see the cancel of an earlier run.
    m_cancelled = false;
    if (GameRunning()) {
        RefreshState();
        return false;
    }
    if (!FolderHoldsGame() && !OfferFolderChooser()) {
        RefreshState();
        return false;
    }
    if (!CheckFolder())
        return false;
#ifdef _WIN32
    const FolderRenamer renamer(m_folder);
#else
    const FolderRenamer renamer(m_folder, m_renameCalls);
#endif
    std::vector<std::string> messages;
    SwitchRecord record = LoadRecord(messages);
    SettleFolder(record, messages);
    const FolderState state = ReadStateWithRecord(m_folder, record);
    const bool hs = HS->checkState() == Qt::Checked;
    SwitchPlan plan = switchOn ? PlanSwitchOn(state, hs) : PlanSwitchOff(state, hs);
    bool renamed = false;
    if (plan.NothingToDo()) {
        // Refreshed first, since the line below builds its text around the state just written to
        // StateText.
        RefreshState();
        StateText->setText(QStringLiteral("Nothing to switch %1: %2").arg(switchOn ? "on" : "off", StateText->text()));
    } else if (switchOn || AskAboutChanges(plan, record, messages)) {
        // Every rename first: a message box waiting for the player never
        // holds a group half-way.
        const std::string identity = m_folder.Identity();
        const std::vector<std::string> shown =
            RunRecordedPlan(plan, switchOn, m_folder, renamer, record,
                            [&identity](const SwitchRecord& r, std::string& e) { return SaveSwitchRecord(identity, r, e); });
        // Put in front, so what happened to this switch is read before the notes on the record,
        // the recovery and the kept files.
        messages.insert(messages.begin(), shown.begin(), shown.end());
        for (const GroupPlan& group : plan.groups)
            renamed = renamed || !group.renames.empty();
        RefreshState();
    } else {
        m_cancelled = true;
        RefreshState();
        StateText->setText(QStringLiteral("Nothing was renamed: %1").arg(StateText->text()));
    }
    // One message for the whole action.
    QStringList lines;
    for (const std::string& message : messages)
        lines << ToQString(message);
    if (!lines.isEmpty())
        ShowMessage(lines.join(QStringLiteral("\n\n")));
    // Tells whether there were renames to make, not whether each succeeded. Blocked is asked as
    // well, because a blocked plan can still hold renames for its other groups, none of which was
    // made.
    return renamed && !plan.Blocked();
}

// Asks what to do with files that changed while Veridane was on. False means cancel, and the plan
// must then not run. On true the plan is either as it was or, for files kept as the game's,
// rewritten in place, so the caller runs the same object.
bool TForm1::AskAboutChanges(SwitchPlan& plan, const SwitchRecord& record, std::vector<std::string>& notes)
{
    const Changes changes = FindChanges(plan, m_folder, record);
    if (!changes.Any())
        return true;
    QStringList changed, stored, backups;
    // The indexes point into plan.groups. The first rename of such a group is the game file going
    // back to the modification's name, so its `to` is the name shown, such as vdrules.ini.
    for (const std::size_t index : changes.changed) {
        changed << ToQString(AsciiLower(plan.groups[index].group->gameFile));
        stored << ToQString(plan.groups[index].renames.front().to);
    }
    for (const std::string& backup : changes.changedBackups)
        backups << ToQString(backup);
    QString text;
    QStringList answers;
    if (!changed.isEmpty()) {
        const bool one = changed.size() == 1;
        text = QStringLiteral(
                   "%1 changed since Veridane was switched on: the game was updated, or Veridane's "
                   "files were edited.\n\n"
                   "Store as Veridane's: %1 %3 back as %2, and the game's earlier %4 put back.\n"
                   "Keep as the game's: %1 %5 in use as the game's, the game's earlier %4 kept "
                   "aside with the date in the name, and Veridane's version of %1 is gone.\n"
                   "Cancel: nothing is renamed.")
                   .arg(JoinTexts(changed), JoinTexts(stored), one ? QStringLiteral("goes") : QStringLiteral("go"),
                        one ? QStringLiteral("file is") : QStringLiteral("files are"),
                        one ? QStringLiteral("stays") : QStringLiteral("stay"));
        answers = QStringList{QStringLiteral("Store as Veridane's"), QStringLiteral("Keep as the game's"),
                              QStringLiteral("Cancel")};
    } else {
        text = QStringLiteral("The game's files kept aside changed since Veridane was switched on.");
        answers = QStringList{QStringLiteral("Put them back"), QStringLiteral("Cancel")};
    }
    if (!backups.isEmpty())
        text += QStringLiteral("\n\n%1 changed while kept aside, and %2 put back as %3 now.")
                    .arg(JoinTexts(backups), backups.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"),
                         backups.size() > 1 ? QStringLiteral("they are") : QStringLiteral("it is"));
    const int answer = AskQuestion(text, answers);
    // Cancel is last in both lists: index 2 of three answers, index 1 of two.
    if (answer == answers.size() - 1)
        return false;
    // Without changed game files, the one answer left is to put the backups back, which is the
    // plan as it stands. The same goes for answer 0 of the longer list.
    if (changed.isEmpty() || answer == 0)
        return true;
    // Kept as the game's: the earlier files step aside under dated names.
    std::vector<std::string> names;
    m_folder.List(names);
    const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (const std::size_t index : changes.changed) {
        GroupPlan& group = plan.groups[index];
        const std::string dated = DatedBackupName(group.group->backup, date, names);
        KeepAsGameFile(group, dated);
        std::string note = "Veridane's version of " + AsciiLower(group.group->gameFile) + " is gone: the changed " +
                           group.group->gameFile + " stays as the game's";
        // KeepAsGameFile leaves no rename where the game had no earlier file, so nothing is said
        // of one.
        if (!group.renames.empty()) {
            // The rename is made only later, so the name is added by hand: the search for the next
            // group then counts it as taken.
            names.push_back(dated);
            note += ", and the game's earlier file is kept as " + dated;
        }
        notes.push_back(note + ".");
    }
    return true;
}

void TForm1::EnableClick(QObject*)
{
    // A false result does not clear the flag: a second Enable that finds nothing to do must not
    // make the window forget that it switched on.
    if (RunPlan(true))
        m_switchedOn = true;
}

void TForm1::DisableClick(QObject*)
{
    RunPlan(false);
    // Cancelled, Veridane stays on: closing asks again.
    if (!m_cancelled)
        m_switchedOn = false;
}

void TForm1::GoClick(QObject*)
{
    // One game at a time: a second would run beside the first, and the
    // launcher would watch only one of them.
    if (GameRunning())
        return;
    if (!FolderHoldsGame() && !OfferFolderChooser()) {
        RefreshState();
        return;
    }
    if (!CheckFolder())
        return;
    // The process is watched only when the start worked. The refresh after it then finds the game
    // running and locks the switch.
    qint64 processId = 0;
    if (ShellStart(QStringLiteral("sun.exe"), QString(), GameFolder(), kShowWindow, &processId))
        m_game->Watch(processId);
    RefreshState();
}

bool TForm1::GameRunning() const
{
    return m_game->Running();
}

std::set<qint64> TForm1::GameProcesses() const
{
    return m_game->Processes();
}

void TForm1::About1Click(QObject*)
{
    ShowMessage(QStringLiteral("By Orsolin, 2000, email: ") + AuthorEmail());
    ShowMessage(QStringLiteral("Check out my site at: ") + AuthorWebPage());
}

void TForm1::Exit1Click(QObject*)
{
    // Waiting ends in close(), so here the modification is switched off once the game is over; the
    // exit below leaves it on.
    if (m_switchedOn && GameRunning()) {
        WaitForGameToEnd();
        return;
    }
    // exit() ends the event loop without closing any window; quit() would
    // close the window first and so switch the modification off.
    QCoreApplication::exit(0);
}

// Switches off only what this window switched on: a modification that was on before the start
// stays on.
void TForm1::FormClose(QObject*)
{
    if (m_switchedOn)
        DisableClick(this);
}

// Only sets the flag and shows the waiting text; the closing is done by GameEnded when the watch
// reports the end.
void TForm1::WaitForGameToEnd()
{
    m_closeWhenGameEnds = true;
    RefreshState();
}

void TForm1::GameEnded()
{
    if (!m_closeWhenGameEnds) {
        RefreshState();
        return;
    }
    // Cleared before close(), because switching off refreshes the window, which would otherwise
    // still show the waiting text.
    m_closeWhenGameEnds = false;
    close();
}

void TForm1::DetailsClick(QObject*)
{
    // Made at the first call and then used again; as a child of this window it is deleted with it.
    if (!m_details)
        m_details = new DetailsWindow(this);
    FillDetails();
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

QTreeWidget* TForm1::DetailsList() const
{
    return m_details ? m_details->List() : nullptr;
}

void TForm1::FillDetails()
{
    // Before the details window is first opened there is nothing to fill. The list shows m_state,
    // so it agrees with the buttons.
    if (m_details)
        m_details->Fill(m_state);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The game reads its files while it runs: switching off under it would
    // hand it a mix of both.
    if (m_switchedOn && GameRunning()) {
        WaitForGameToEnd();
        // Ignoring the event keeps the window open, so it is still there to switch off when the
        // game ends.
        event->ignore();
        return;
    }
    FormClose(this);
    event->accept();
}

bool TForm1::event(QEvent* event)
{
    // Coming back to the window is when a replaced folder is noticed. CheckFolder refreshes by
    // itself when it returns false, so the refresh here is only for the unchanged folder. The
    // event goes on to QMainWindow in either case.
    if (event->type() == QEvent::WindowActivate && CheckFolder())
        RefreshState();
    return QMainWindow::event(event);
}
