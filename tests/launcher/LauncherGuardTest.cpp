// What keeps the launcher from switching behind the player's back: the
// running game as a lock, the question about files changed since Enable,
// the record across restarts, repairs, one window per folder by identity,
// and the state in the status line and in Details.
#include "LauncherWindowFixture.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include "ElidedLabel.h"
#include "PanelControl.h"
#include "SingleInstance.h"

namespace {

// Answers every question with `answer` and keeps what was asked.
class QuestionLog {
public:
    // The answer is an index into the offered answers, 0 being the first. The handler keeps a
    // pointer to this log, so the handler that was set before is kept and put back on destruction;
    // nested logs must end in reverse order.
    explicit QuestionLog(int answer)
    {
        m_previous = SetQuestionHandler([this, answer](const QString& text, const QStringList& answers) {
            asked.push_back(text.toStdString());
            // Holds the answers of the latest question only, while asked grows with each one.
            offered = answers;
            return answer;
        });
    }
    ~QuestionLog() { SetQuestionHandler(std::move(m_previous)); }
    std::vector<std::string> asked;
    QStringList offered;

private:
    QuestionHandler m_previous;
};

// True only when all six controls are disabled. A false result says no more than that one of them
// is enabled, so the end of the lock is checked on the controls by name.
bool SwitchLocked(const TForm1& form)
{
    return !form.Enable->isEnabled() && !form.Disable->isEnabled() && !form.Enable1->isEnabled() &&
           !form.Disable1->isEnabled() && !form.Go1->isEnabled() && !form.Panel1->isEnabled();
}

TEST_F(LauncherWindow, TheRunningGameLocksGoEnableAndDisable)
{
    FakeGame game(true);
    ASSERT_GT(game.child(), 0);
    StartLog starts(true, game.pid());
    auto form = OpenWindow();
    form->Go1->trigger();
    ASSERT_TRUE(form->GameRunning());
    EXPECT_TRUE(SwitchLocked(*form));
    EXPECT_EQ(form->StateText->text(), "The game is running");

    // A second GO starts no second game; Enable and Disable rename nothing,
    // whichever way they are reached.
    form->Go1->trigger();
    // Triggering a disabled action or clicking a disabled button does nothing in Qt, so the
    // handlers are called directly here and below: they must refuse by themselves, not just rely
    // on the greyed controls.
    form->GoClick(form->Panel1);
    EXPECT_EQ(starts.starts.size(), 1u);
    form->EnableClick(form->Enable);
    form->DisableClick(form->Disable);
    // Reading the folder again must not unlock the controls while the game still runs.
    form->RefreshState();
    EXPECT_EQ(GameFiles(folder), OffState());
    EXPECT_TRUE(SwitchLocked(*form));

    // The game lives on in its child when the first process ends.
    game.End();
    // The wait keeps the event loop turning, so the window can notice the process ending. The set
    // must hold the child alone: the first process has left it, and one remaining process is
    // enough to keep the lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->GameProcesses() == std::set<qint64>{game.child()}; }, 10000));
    EXPECT_TRUE(form->GameRunning());
    EXPECT_TRUE(SwitchLocked(*form));
    game.EndChild();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->GameRunning(); }, 10000));
    EXPECT_TRUE(form->Enable->isEnabled());
    EXPECT_TRUE(form->Go1->isEnabled());
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is off in " + folder.path());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, FilesChangedSinceEnableAreAskedAboutOnce)
{
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    const struct {
        const char* name;
        int answer;
        FolderFiles after;  // the files that differ from the Off state
        std::vector<std::string> gone;
        const char* message;
    } cases[] = {
        {"stored as Veridane's", 0, {{"vdrules.ini", "updated rules"}, {"vdtheme.ini", "updated theme"}}, {}, nullptr},
        {"kept as the game's",
         1,
         {{"rules.ini", "updated rules"},
          {"Theme.ini", "updated theme"},
          {"oldrules-" + today + ".ini", "game rules"},
          {"oldtheme-" + today + ".ini", "game theme"}},
         {"vdrules.ini", "vdtheme.ini"},
         "Veridane's version of theme.ini is gone: the changed Theme.ini stays as the game's, and the game's earlier "
         "file is kept as oldtheme-DATE.ini.\n\nVeridane's version of rules.ini is gone: the changed rules.ini stays "
         "as the game's, and the game's earlier file is kept as oldrules-DATE.ini."},
    };
    for (const auto& c : cases) {
        // Each case has its own folder, because the answer decides which files are left at the
        // end.
        SCOPED_TRACE(c.name);
        GameFolder game;
        game.Write(OffState());
        game.Write("vdtitle.jpg", MakeJpeg(8, 8));
        {
            // The inner scope destroys the window without close(), so Veridane stays on. The
            // second window has to learn from what was stored outside the first one that the files
            // have changed.
            TForm1 form(QString::fromStdString(game.path()));
            form.Enable->click();
        }
        // A game update while Veridane is on rewrites two of its files.
        game.Write("rules.ini", "updated rules");
        // While Veridane is on, these two names hold its files and the game's own are kept aside.
        // The update therefore lands on Veridane's contents, which is why somebody has to say
        // whose the new ones are.
        game.Write("Theme.ini", "updated theme");
        log.clear();
        QuestionLog questions(c.answer);
        // Created after the question log and so destroyed before it: no question of this window
        // can reach a handler that is gone.
        TForm1 form(QString::fromStdString(game.path()));
        form.Disable->click();
        // Two changed files still make one question. The assertion stops the test here because the
        // next lines read the first entry.
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_NE(questions.asked[0].find("theme.ini and rules.ini changed since Veridane was switched on"),
                  std::string::npos)
            << questions.asked[0];
        EXPECT_EQ(questions.offered, QStringList({"Store as Veridane's", "Keep as the game's", "Cancel"}));
        // The expected folder is the Off state with the case's differences. For answer 1, the 12
        // files lose vdrules.ini and vdtheme.ini, rules.ini and Theme.ini get the updated
        // contents, and two dated files are added, which makes 12 again. For answer 0 only the
        // contents of the two vd files differ.
        FolderFiles expected = OffState();
        for (const std::string& name : c.gone)
            expected.erase(name);
        for (const auto& [name, contents] : c.after)
            expected[name] = contents;
        EXPECT_EQ(GameFiles(game), expected);
        if (c.message) {
            // The table cannot hold today's date, so DATE stands in its place; replace() changes
            // both occurrences. Both files are reported in a single message.
            QString message = QString::fromLatin1(c.message);
            message.replace(QStringLiteral("DATE"), QString::fromStdString(today));
            EXPECT_EQ(log.messages(), std::vector<std::string>({message.toStdString()}));
        } else {
            EXPECT_TRUE(log.messages().empty());
        }
        EXPECT_EQ(form.StateText->text().toStdString(), "Veridane is off in " + game.path());
    }
}

TEST_F(LauncherWindow, CancelRenamesNothingAndAChangedBackupIsNamed)
{
    auto form = OpenWindow();
    form->Enable->click();
    folder.Write("art.ini", "edited mod art");
    // A change of the other kind: oldai.ini is the game's own file kept aside, whereas art.ini
    // above is Veridane's file in use. One question has to name both, each in its own words.
    folder.Write("oldai.ini", "game ai, patched");
    const FolderFiles before = folder.Files();
    {
        // With three answers offered, 2 is Cancel.
        QuestionLog questions(2);
        form->Disable->click();
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_NE(questions.asked[0].find("art.ini changed since"), std::string::npos) << questions.asked[0];
        EXPECT_NE(questions.asked[0].find("oldai.ini changed while kept aside, and is put back as it is now."),
                  std::string::npos)
            << questions.asked[0];
        // Compares the whole folder, so a stray file left by a cancelled switch would show as
        // well.
        EXPECT_EQ(folder.Files(), before);
        EXPECT_EQ(form->StateText->text().toStdString(), "Nothing was renamed: Veridane is on in " + folder.path());
        // Still switched on in this run: closing asks again.
        EXPECT_TRUE(form->close());
        // Cancel refuses the switch, not the closing: close() succeeds and Veridane stays on. The
        // window is then shown again for the second half.
        EXPECT_EQ(questions.asked.size(), 2u);
        EXPECT_EQ(folder.Files(), before);
        form->show();
    }
    // Only a backup changed: two answers, and it goes back as it is.
    folder.Write("art.ini", "mod art");
    // With its earlier contents back, art.ini no longer counts as changed, even though it was
    // written twice. Only two answers are offered now, so 0 puts the files back and Cancel would
    // be 1.
    QuestionLog questions(0);
    form->Disable->click();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.offered, QStringList({"Put them back", "Cancel"}));
    FolderFiles expected = OffState();
    // The patched backup returns as it is, not as it was when Veridane was switched on.
    expected["ai.ini"] = "game ai, patched";
    EXPECT_EQ(GameFiles(folder), expected);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, AGameWithoutAFileKeepsItVeridanesAcrossARestart)
{
    for (const FileGroup& group : FileGroups()) {
        SCOPED_TRACE(group.gameFile);
        GameFolder game;
        FolderFiles files = OffState();
        // With no game file to set aside, Enable leaves no backup beside Veridane's file. After
        // the restart that file must still be known as Veridane's and not be taken for the game's
        // own.
        files.erase(group.gameFile);
        game.Write(files);
        game.Write("vdtitle.jpg", MakeJpeg(8, 8));
        {
            TForm1 form(QString::fromStdString(game.path()));
            form.Enable->click();
            // File, Exit: the window goes without switching off.
        }
        TForm1 form(QString::fromStdString(game.path()));
        EXPECT_EQ(form.StateText->text().toStdString(), "Veridane is on in " + game.path());
        EXPECT_FALSE(form.Enable->isEnabled());
        form.Disable->click();
        // The missing file must still be missing, and Veridane's must be back under its own name.
        EXPECT_EQ(GameFiles(game), files);
        EXPECT_EQ(form.StateText->text().toStdString(), "Veridane is off in " + game.path());
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, EnableRenamesNothingWhileAGroupCannotSwitch)
{
    // A second spelling of one name blocks its group. The other four groups could switch, but
    // Enable must leave them alone too, so that the folder never ends up half on.
    folder.Write("Rules.ini", "second rules");
    auto form = OpenWindow();
    form->Enable->click();
    EXPECT_EQ(log.messages(),
              std::vector<std::string>({"Veridane cannot be switched on, so nothing was renamed:\n"
                                        "rules.ini cannot switch: Rules.ini and rules.ini both exist"}));
    FolderFiles expected = OffState();
    expected["Rules.ini"] = "second rules";
    EXPECT_EQ(GameFiles(folder), expected);
    // Nothing was switched on: closing renames nothing either.
    log.clear();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(GameFiles(folder), expected);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, TwoNamesOfOneFileAreMadeOneAtStart)
{
    // Imitates a move of art.ini to oldart.ini made by a hard link and an unlink, cut off between
    // the two: both names lead to the same file. The relative names work because the test folder
    // is the working folder.
    ASSERT_EQ(::link("art.ini", "oldart.ini"), 0);
    auto form = OpenWindow();
    EXPECT_EQ(log.messages(), std::vector<std::string>({"art.ini had two names for one file, left by a move that was "
                                                        "cut off; the move has been finished."}));
    EXPECT_EQ(GameFiles(folder), OffState());
    log.clear();
    form->Enable->click();
    EXPECT_TRUE(IsOn(folder));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, AFolderRenamedOrReplacedUnderTheWindowIsReadAgain)
{
    auto form = OpenWindow();
    const std::string path = folder.path();
    const std::string moved = path + "-moved";
    // A renamed folder keeps its identity, so the window's first folder is now the moved one, and
    // the folder created at the old path is a different one.
    std::filesystem::rename(path, moved);
    std::filesystem::create_directory(path);
    {
        FILE* exe = std::fopen((path + "/sun.exe").c_str(), "w");
        ASSERT_NE(exe, nullptr);
        std::fclose(exe);
    }
    // The action does not run; the window names the folder now at its path.
    form->Enable->click();
    const std::string readAgain =
        "The folder " + path + " was renamed or replaced; read again: Veridane is off in " + path;
    // A search from the end limited to position 0 tests whether the text starts this way. The new
    // folder holds only sun.exe, so the groups cannot switch, and the rest of the reasons is left
    // unchecked.
    EXPECT_EQ(form->StateText->text().toStdString().rfind(readAgain + "; Theme.ini cannot switch", 0), 0u)
        << form->StateText->text().toStdString();
    // A backup here would mean that the click had switched the folder that was moved away.
    EXPECT_EQ(std::filesystem::exists(moved + "/oldtheme.ini"), false);
    // The replacement has to go first, since a rename onto a folder that is not empty fails.
    std::filesystem::remove_all(path);
    std::filesystem::rename(moved, path);
    // Moved back: the folder at the path is the first one again.
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the status line can be checked at once.
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(form->StateText->text().toStdString(), readAgain);
    form->Enable->click();
    EXPECT_TRUE(IsOn(folder));
}

TEST(SingleInstance, TheKeyIsTheFolderIdentity)
{
    GameFolder game;
    const std::string link = game.path() + "-link";
    ASSERT_EQ(::symlink(game.path().c_str(), link.c_str()), 0);
    const QString key = SingleInstance::KeyFor(QString::fromStdString(game.path()));
    EXPECT_EQ(SingleInstance::KeyFor(QString::fromStdString(link)), key);
    EXPECT_EQ(SingleInstance::KeyFor(QString::fromStdString(game.path() + "/.")), key);
    // Renamed, the folder keeps its key; a folder put in its place has its own.
    const std::string moved = game.path() + "-moved";
    std::filesystem::rename(game.path(), moved);
    // Made while the first folder still exists under its new name, so the two cannot share an
    // inode number and their keys must differ.
    std::filesystem::create_directory(game.path());
    EXPECT_EQ(SingleInstance::KeyFor(QString::fromStdString(moved)), key);
    EXPECT_NE(SingleInstance::KeyFor(QString::fromStdString(game.path())), key);
    std::filesystem::remove(game.path());
    // The folder goes back to its path for the clean-up at the end of the test. The link lies
    // beside the folder, not in it, and is removed separately.
    std::filesystem::rename(moved, game.path());
    std::filesystem::remove(link);
}

TEST_F(LauncherWindow, TheStatusLineFitsAndDetailsListEachGroup)
{
    // A missing modification file does not change how the group reads: ai.ini is still listed as
    // off below. The two spellings of oldart.ini are what make art.ini stuck.
    std::remove("vdai.ini");
    folder.Write("OLDART.INI", "stale");
    folder.Write("oldart.ini", "stale too");
    auto form = OpenWindow();
    form->resize(400, form->height());
    // The new width reaches the label through the layout, which needs the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->StateText->width() < 400; }));
    const QString text = form->StateText->text();
    EXPECT_EQ(form->StateText->toolTip(), text);
    // 0x2026 is the ellipsis: the label shows a shortened text, while text() and the tooltip keep
    // the full one.
    EXPECT_TRUE(form->StateText->shownText().endsWith(QChar(0x2026))) << form->StateText->shownText().toStdString();
    EXPECT_LE(form->StateText->fontMetrics().horizontalAdvance(form->StateText->shownText()), form->StateText->width());

    form->Enable1->trigger();  // refused: art.ini cannot switch
    form->DetailsClick(form->Details1);
    QTreeWidget* list = form->DetailsList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1) + " | " +
                    list->topLevelItem(i)->text(2);
    EXPECT_EQ(rows,
              QStringList(
                  {"Theme.ini | off | the game's own file is in use", "rules.ini | off | the game's own file is in use",
                   "title.pcx | off | the game's own file is in use", "ai.ini | off | the game's own file is in use",
                   "art.ini | cannot switch | OLDART.INI and oldart.ini both exist"}));
    // Details follow the folder.
    std::remove("OLDART.INI");
    std::remove("oldart.ini");
    form->RefreshState();
    // Row 4 is art.ini, the last of the five. The item is fetched anew, since a refresh may have
    // replaced the old ones.
    EXPECT_EQ(list->topLevelItem(4)->text(1), "off");
}

TEST(AskQuestion, OffersEachAnswerTheLastOneTheDefaultAndTheClose)
{
    // AskQuestion blocks in the box's own event loop, so a timer has to answer from inside it.
    // Until the box is up there is no active modal widget, and the timer tries again 10 ms later.
    for (const bool byEscape : {false, true}) {
        QStringList buttons;
        QString defaultButton;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The timer may fire more than once, so the list starts empty each time.
            buttons.clear();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->buttons().at(1)->click();
        });
        poll.start(10);
        const int answer = AskQuestion("Store them?", {"Store", "Keep", "Cancel"});
        // Escape must give the index of the last answer, 2 for Cancel; the click on the second
        // button gives 1.
        EXPECT_EQ(answer, byEscape ? 2 : 1);
        EXPECT_EQ(buttons.size(), 3);
        EXPECT_EQ(defaultButton, "Cancel");
    }
}

}  // namespace
