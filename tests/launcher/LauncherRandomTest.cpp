// Random sequences of what a player does with the launcher (the buttons,
// the menu, the Hunter Seeker box, closing the window, File, Exit, and
// starting it again) in game folders with modification files missing or
// doubled. Whatever happens, every file's contents stay in the folder
// exactly once, the game keeps each of its five files, and whenever the
// window says Veridane is off they are the game's own.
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
#include "LauncherTestSupport.h"
#include "SwitchPlan.h"
#include "TForm1.h"

namespace {

const char* const kModificationFiles[] = {"vdtheme.ini", "vdrules.ini", "vdhsrules.ini",
                                          "vdai.ini",    "vdart.ini",   "vdtitle.pcx"};

std::multiset<std::string> Contents(const FolderFiles& files)
{
    std::multiset<std::string> contents;
    for (const auto& entry : files)
        contents.insert(entry.second);
    return contents;
}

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

TEST(LauncherRandom, NoSequenceOfActionsLosesAFileOrLeavesTheGameWithoutOne)
{
    MessageLog log; // the messages are not the point here
    std::mt19937 random(20001);
    for (int sequence = 0; sequence < 60; ++sequence) {
        GameFolder folder;
        std::string history = "folder";
        const FolderFiles start = RandomOffFolder(random, history);
        folder.Write(start);
        const std::multiset<std::string> contents = Contents(start);
        auto form = std::make_unique<TForm1>(QString::fromStdString(folder.path()));

        for (int step = 0; step < 30; ++step) {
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
                form = std::make_unique<TForm1>(QString::fromStdString(folder.path()));
                break;
            case Exit:
                QTimer::singleShot(0, form->Exit1, &QAction::trigger);
                EXPECT_EQ(QApplication::exec(), 0);
                form = std::make_unique<TForm1>(QString::fromStdString(folder.path()));
                break;
            case kActions:
                break;
            }

            const FolderFiles now = folder.Files();
            ASSERT_EQ(Contents(now), contents);
            for (const std::string& name : GameFileNames())
                ASSERT_TRUE(now.count(name)) << name << " is gone";
            if (form->StateText->text() == "Veridane is off") {
                for (const std::string& name : GameFileNames())
                    ASSERT_EQ(now.at(name), OffState().at(name));
            }
        }
    }
}

} // namespace
