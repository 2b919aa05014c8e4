// Random sequences of what a player does with the launcher (the buttons,
// the menu, the Hunter Seeker box, closing the window, File, Exit, and
// starting it again) in game folders with modification files missing or
// doubled, with the launcher killed after any rename and started again.
// Whatever happens, every file's contents stay in the folder exactly once,
// every group reads whole or one rename from whole, and whenever the window
// says Veridane is off the game's five names hold the game's own files.
#include <cerrno>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "AsciiCase.h"
#include "ElidedLabel.h"
#include "FolderHandle.h"
#include "FolderState.h"
#include "LauncherTestSupport.h"
#include "TForm1.h"

namespace {

const char* const kModificationFiles[] = {"vdtheme.ini", "vdrules.ini", "vdhsrules.ini",
                                          "vdai.ini",    "vdart.ini",   "vdtitle.pcx"};

// An Off folder in which each modification file may be missing, or have a
// second spelling beside it.
FolderFiles RandomOffFolder(std::mt19937& random, std::string& description)
{
    FolderFiles files = OffState();
    for (const char* name : kModificationFiles) {
        switch (random() % 8) {
        case 0:
            files.erase(name);
            description += std::string(" without ") + name;
            break;
        case 1: {
            const std::string upper = AsciiUpper(name);
            files[upper] = "second " + files[name];
            description += std::string(" with ") + upper;
            break;
        }
        default:
            break;
        }
    }
    return files;
}

enum Action { EnableButton, DisableButton, EnableMenu, DisableMenu, ToggleHs, Close, Exit, kActions };
const char* const kActionNames[] = {"Enable", "Disable", "File/Enable", "File/Disable", "HS", "close", "Exit"};

// The renames of a launcher that is killed after a number of them: from
// then on nothing it does reaches the folder.
struct Kill {
    int renamesLeft = 0;  // 0: not armed
    bool dead = false;
};

RenameCalls KillableCalls(const std::shared_ptr<Kill>& kill)
{
    const RenameCalls system = RenameCalls::System();
    RenameCalls calls = system;
    calls.renameNoReplace = [kill, system](int dirFd, const char* from, const char* to) {
        if (kill->dead)
            return EIO;
        const int result = system.renameNoReplace(dirFd, from, to);
        if (result == 0 && kill->renamesLeft > 0 && --kill->renamesLeft == 0)
            kill->dead = true;
        return result;
    };
    calls.link = [kill, system](int dirFd, const char* from, const char* to) {
        return kill->dead ? EIO : system.link(dirFd, from, to);
    };
    calls.unlink = [kill, system](int dirFd, const char* name) {
        return kill->dead ? EIO : system.unlink(dirFd, name);
    };
    return calls;
}

TEST(LauncherRandom, NoSequenceOfActionsLosesAFileOrLeavesTheGameWithoutOne)
{
    MessageLog log; // the messages are not the point here
    std::mt19937 random(20001);
    for (int sequence = 0; sequence < 60; ++sequence) {
        GameFolder folder;
        std::string history = "folder";
        const FolderFiles start = RandomOffFolder(random, history);
        folder.Write(start);
        const std::multiset<std::string> contents = ContentsOf(start);
        auto kill = std::make_shared<Kill>();
        auto startLauncher = [&] {
            kill = std::make_shared<Kill>();
            auto started = std::make_unique<TForm1>(QString::fromStdString(folder.path()));
            started->SetRenameCalls(KillableCalls(kill));
            return started;
        };
        auto form = startLauncher();

        for (int step = 0; step < 30; ++step) {
            if (kill->renamesLeft == 0 && random() % 4 == 0) {
                kill->renamesLeft = static_cast<int>(1 + random() % 8);
                history += ", kill after " + std::to_string(kill->renamesLeft) + " renames";
            }
            const auto action = static_cast<Action>(random() % kActions);
            history += std::string(", ") + kActionNames[action];
            SCOPED_TRACE(history);
            switch (action) {
            case EnableButton:
                form->Enable->click();
                break;
            case DisableButton:
                form->Disable->click();
                break;
            case EnableMenu:
                form->Enable1->trigger();
                break;
            case DisableMenu:
                form->Disable1->trigger();
                break;
            case ToggleHs:
                form->HS->click();
                break;
            case Close:
                EXPECT_TRUE(form->close());
                form = startLauncher();
                break;
            case Exit:
                QTimer::singleShot(0, form->Exit1, &QAction::trigger);
                EXPECT_EQ(QApplication::exec(), 0);
                form = startLauncher();
                break;
            case kActions:
                break;
            }
            if (kill->dead) {
                // Killed: the window goes without closing; a new launcher starts.
                history += " (killed)";
                form.reset();
                form = startLauncher();
            }

            const FolderFiles now = folder.Files();
            ASSERT_EQ(ContentsOf(now), contents);
            // Only a name doubled from the start keeps a group from switching.
            for (const GroupState& group : ReadFolderState(FolderHandle(folder.path())).groups) {
                if (group.status == GroupStatus::Stuck) {
                    ASSERT_NE(group.reason.find(" both exist"), std::string::npos) << group.reason;
                }
            }
            if (form->StateText->text().toStdString() == "Veridane is off in " + folder.path()) {
                for (const FileGroup& group : FileGroups())
                    ASSERT_EQ(now.at(group.gameFile), OffState().at(group.gameFile));
            }
        }
    }
}

} // namespace
