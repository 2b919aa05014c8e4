// The switch plans run in real temporary folders, on a file system that
// renames without replacing, on one that refuses the no-replace flag (the
// rename then goes through a hard link), and on one without hard links.
#include <cerrno>

#include <gtest/gtest.h>

#include "FolderRenamer.h"
#include "LauncherTestSupport.h"
#include "RenameFileSystems.h"
#include "SwitchPlan.h"

namespace {

// Runs one plan in the working folder and returns the messages it showed.
std::vector<std::string> RunPlan(bool switchOn, bool hs, FileSystem fileSystem = FileSystem::Normal)
{
    const FolderRenamer renamer(".", CallsFor(fileSystem));
    std::vector<std::string> messages;
    SwitchEnvironment environment;
    environment.rename = [&](const std::string& from, const std::string& to) { return renamer.Rename(from, to); };
    environment.canRename = [&](const std::string& from, const std::string& to, const std::string& vacated) {
        return renamer.CheckRename(from, to, vacated) == 0;
    };
    environment.hsChecked = [hs] { return hs; };
    environment.showMessage = [&](const std::string& text) { messages.push_back(text); };
    RunSwitchPlan(switchOn ? SwitchOnPlan() : SwitchOffPlan(), environment);
    return messages;
}

FolderFiles OnState(bool hs)
{
    FolderFiles files = {{"Theme.ini", "mod theme"},   {"oldtheme.ini", "game theme"},
                         {"rules.ini", hs ? "mod hs rules" : "mod rules"},
                         {"oldrules.ini", "game rules"}, {"ai.ini", "mod ai"},
                         {"oldai.ini", "game ai"},       {"art.ini", "mod art"},
                         {"oldart.ini", "game art"},     {"title.pcx", "mod title"},
                         {"oldtitle.pcx", "game title"}, {"sun.exe", "game"}};
    if (hs)
        files["vdrules.ini"] = "mod rules";
    else
        files["vdhsrules.ini"] = "mod hs rules";
    return files;
}

// `files` with `added` set and `removed` gone.
FolderFiles With(FolderFiles files, const FolderFiles& added, const std::vector<std::string>& removed = {})
{
    for (const std::string& name : removed)
        files.erase(name);
    for (const auto& [name, contents] : added)
        files[name] = contents;
    return files;
}

struct PlanRun {
    bool switchOn;
    bool hs;
};

struct PlanCase {
    std::string name;
    FolderFiles before;
    std::vector<PlanRun> runs;
    std::vector<std::string> messages;
    FolderFiles after;
};

const std::vector<std::string> kOnAgainMessages = {
    "Error renaming file vdtheme.ini!", "Error renaming file vdrules.ini!", "Error renaming file vdtitle.pcx!",
    "Error renaming file vdai.ini!", "Error renaming file vdart.ini!"};

std::vector<PlanCase> PlanCases()
{
    const PlanRun on{true, false}, off{false, false}, onHs{true, true}, offHs{false, true};
    return {
        {"switch on", OffState(), {on}, {}, OnState(false)},
        {"switch on and off", OffState(), {on, off}, {}, OffState()},
        {"switch on with HS", OffState(), {onHs}, {}, OnState(true)},
        {"switch on and off with HS", OffState(), {onHs, offHs}, {}, OffState()},
        {"switch on twice", OffState(), {on, on}, kOnAgainMessages, OnState(false)},
        {"switch on twice with HS",
         OffState(),
         {onHs, onHs},
         {"Error renaming file vdtheme.ini!", "Error renaming file vdhsrules.ini!",
          "Error renaming file vdtitle.pcx!", "Error renaming file vdai.ini!", "Error renaming file vdart.ini!"},
         OnState(true)},
        {"switch off when off",
         OffState(),
         {off},
         {"Error renaming file theme.ini to vdtheme.ini!", "Error renaming file rules.ini to vdrules.ini!",
          "Error renaming file title.pcx to vdtitle.pcx!", "Error renaming file ai.ini to vdai.ini!",
          "Error renaming file art.ini to vdart.ini!"},
         OffState()},
        {"switch off when off with HS",
         OffState(),
         {offHs},
         {"Error renaming file theme.ini to vdtheme.ini!", "Error renaming file rules.ini to vdhsrules.ini!",
          "Error renaming file title.pcx to vdtitle.pcx!", "Error renaming file ai.ini to vdai.ini!",
          "Error renaming file art.ini to vdart.ini!"},
         OffState()},
        {"left-over backup keeps the game's theme in use",
         With(OffState(), {{"oldtheme.ini", "stale"}}),
         {on},
         {"Error renaming file vdtheme.ini!"},
         With(OnState(false), {{"Theme.ini", "game theme"}, {"oldtheme.ini", "stale"}, {"vdtheme.ini", "mod theme"}})},
        {"missing modification file leaves the game's file in use",
         With(OffState(), {}, {"vdai.ini"}),
         {on},
         {"Error renaming file vdai.ini!"},
         With(OnState(false), {{"ai.ini", "game ai"}}, {"oldai.ini"})},
        {"missing modification file, on and off",
         With(OffState(), {}, {"vdai.ini"}),
         {on, off},
         {"Error renaming file vdai.ini!", "Error renaming file ai.ini to vdai.ini!"},
         With(OffState(), {}, {"vdai.ini"})},
        {"HS checked only when switching off",
         OffState(),
         {on, offHs},
         {"Error renaming file rules.ini to vdhsrules.ini!"},
         With(OffState(), {{"rules.ini", "mod rules"}, {"oldrules.ini", "game rules"}}, {"vdrules.ini"})},
        {"HS checked only when switching on",
         OffState(),
         {onHs, off},
         {"Error renaming file rules.ini to vdrules.ini!"},
         With(OffState(), {{"rules.ini", "mod hs rules"}, {"oldrules.ini", "game rules"}}, {"vdhsrules.ini"})},
        {"names spelt in other cases",
         {{"THEME.INI", "game theme"}, {"Rules.Ini", "game rules"}, {"AI.INI", "game ai"},
          {"Art.ini", "game art"}, {"TITLE.PCX", "game title"}, {"VDTHEME.INI", "mod theme"},
          {"VdRules.ini", "mod rules"}, {"vdhsrules.ini", "mod hs rules"}, {"VDAI.INI", "mod ai"},
          {"vdart.INI", "mod art"}, {"VDTITLE.PCX", "mod title"}, {"sun.exe", "game"}},
         {on, off},
         {},
         OffState()},
        {"two case variants of a game file are left alone",
         With(OffState(), {{"THEME.INI", "second theme"}}),
         {on},
         {"Error renaming file vdtheme.ini!"},
         With(OnState(false),
              {{"Theme.ini", "game theme"}, {"THEME.INI", "second theme"}, {"vdtheme.ini", "mod theme"}},
              {"oldtheme.ini"})},
        {"a backup in another case takes the backup name",
         With(OffState(), {{"OLDTHEME.INI", "stale"}}),
         {on},
         {"Error renaming file vdtheme.ini!"},
         With(OnState(false),
              {{"Theme.ini", "game theme"}, {"OLDTHEME.INI", "stale"}, {"vdtheme.ini", "mod theme"}},
              {"oldtheme.ini"})},
        {"an existing target is never overwritten",
         With(OnState(false), {{"vdtheme.ini", "other theme"}}),
         {off},
         {"Error renaming file theme.ini to vdtheme.ini!"},
         With(OffState(),
              {{"Theme.ini", "mod theme"}, {"oldtheme.ini", "game theme"}, {"vdtheme.ini", "other theme"}})},
        {"both rules files missing, on and off",
         With(OffState(), {}, {"vdrules.ini", "vdhsrules.ini"}),
         {on, off},
         {"Error renaming file vdrules.ini!", "Error renaming file rules.ini to vdrules.ini!"},
         With(OffState(), {}, {"vdrules.ini", "vdhsrules.ini"})},
        {"both rules files missing, on with HS",
         With(OffState(), {}, {"vdrules.ini", "vdhsrules.ini"}),
         {onHs},
         {"Error renaming file vdhsrules.ini!"},
         With(OnState(true), {{"rules.ini", "game rules"}}, {"oldrules.ini", "vdrules.ini"})},
        {"both rules files missing, off with HS",
         With(OnState(true), {{"rules.ini", "game rules"}}, {"oldrules.ini", "vdrules.ini"}),
         {offHs},
         {"Error renaming file rules.ini to vdhsrules.ini!"},
         With(OffState(), {}, {"vdrules.ini", "vdhsrules.ini"})},
        {"two case forms of a modification file keep the game's file",
         With(OffState(), {{"VDAI.INI", "second mod ai"}}),
         {on},
         {"Error renaming file vdai.ini!"},
         With(OnState(false), {{"ai.ini", "game ai"}, {"vdai.ini", "mod ai"}, {"VDAI.INI", "second mod ai"}},
              {"oldai.ini"})},
        {"two case forms of a backup keep the modification's file in use",
         With(OnState(false), {{"OLDAI.INI", "second game ai"}}),
         {off},
         {"Error renaming file ai.ini to vdai.ini!"},
         With(OffState(), {{"ai.ini", "mod ai"}, {"oldai.ini", "game ai"}, {"OLDAI.INI", "second game ai"}},
              {"vdai.ini"})},
    };
}

// Switching off in the Off state with one modification file missing: no
// game file moves to the missing name, the five messages come as always.
std::vector<PlanCase> SwitchOffWhenOffCases()
{
    std::vector<PlanCase> cases;
    for (const char* missing :
         {"vdtheme.ini", "vdrules.ini", "vdhsrules.ini", "vdai.ini", "vdart.ini", "vdtitle.pcx"}) {
        for (const bool hs : {false, true}) {
            cases.push_back({std::string("switch off when off without ") + missing + (hs ? ", HS" : ""),
                             With(OffState(), {}, {missing}),
                             {{false, hs}},
                             {"Error renaming file theme.ini to vdtheme.ini!",
                              hs ? "Error renaming file rules.ini to vdhsrules.ini!"
                                 : "Error renaming file rules.ini to vdrules.ini!",
                              "Error renaming file title.pcx to vdtitle.pcx!", "Error renaming file ai.ini to vdai.ini!",
                              "Error renaming file art.ini to vdart.ini!"},
                             With(OffState(), {}, {missing})});
        }
    }
    return cases;
}

class SwitchPlanTest : public testing::TestWithParam<FileSystem> {};

TEST_P(SwitchPlanTest, PlansGiveTheExpectedFolderAndMessages)
{
    std::vector<PlanCase> cases = PlanCases();
    for (PlanCase& extra : SwitchOffWhenOffCases())
        cases.push_back(std::move(extra));
    for (const PlanCase& planCase : cases) {
        SCOPED_TRACE(planCase.name);
        GameFolder folder;
        folder.Write(planCase.before);
        std::vector<std::string> messages;
        for (const PlanRun& run : planCase.runs) {
            const std::vector<std::string> shown = RunPlan(run.switchOn, run.hs, GetParam());
            messages.insert(messages.end(), shown.begin(), shown.end());
        }
        EXPECT_EQ(messages, planCase.messages);
        EXPECT_EQ(folder.Files(), planCase.after);
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SwitchPlanTest,
                         testing::Values(FileSystem::Normal, FileSystem::RefusesNoReplace),
                         [](const testing::TestParamInfo<FileSystem>& testCase) {
                             return testCase.param == FileSystem::Normal ? "RenameNoReplace" : "LinkAndUnlink";
                         });

TEST(SwitchPlanWithoutHardLinks, EveryRenameFailsAndNothingChanges)
{
    GameFolder folder;
    folder.Write(OffState());
    EXPECT_EQ(RunPlan(true, false, FileSystem::NoHardLinks), kOnAgainMessages);
    EXPECT_EQ(folder.Files(), OffState());
}

TEST(SwitchPlanRunner, ReadsTheBoxTwicePerPlan)
{
    for (const auto* plan : {&SwitchOnPlan(), &SwitchOffPlan()}) {
        int reads = 0;
        SwitchEnvironment environment;
        environment.rename = [](const std::string&, const std::string&) { return 0; };
        environment.canRename = [](const std::string&, const std::string&, const std::string&) { return true; };
        environment.hsChecked = [&reads] { return ++reads == 2; };
        environment.showMessage = [](const std::string&) {};
        RunSwitchPlan(*plan, environment);
        EXPECT_EQ(reads, 2);
    }
}

} // namespace
