// The switch plans made from the folder's state, run in real temporary
// folders: on a file system that renames without replacing, on one that
// refuses the no-replace flag (the rename then goes through a hard link),
// and on one without hard links. Each case gives the folder and its state
// in words before and after, and the messages shown.
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "FolderHandle.h"
#include "FolderRenamer.h"
#include "FolderState.h"
#include "LauncherTestSupport.h"
#include "RenameFileSystems.h"
#include "SwitchPlan.h"

namespace {

// hs is the state of the box: it picks vdhsrules.ini over vdrules.ini when switching on, while
// switching off goes by the files found in the folder.
struct PlanRun {
    bool switchOn;
    bool hs;
    // The folder says it is read-only, and refuses every rename.
    bool readOnly = false;
};

// Runs plans in the working folder as the window does, remembering the
// files it moved in where the game had none.
class Switcher {
public:
    explicit Switcher(FileSystem fileSystem = FileSystem::Normal) : m_fileSystem(fileSystem) {}

    FolderState Read(bool readOnly = false)
    {
        // Read anew on each call, since every run moves files, and through ".", so the test's
        // folder has to be the working directory.
        FolderState state = ReadFolderState(FolderHandle("."));
        state.readOnly = state.readOnly || readOnly;
        // Once art.ini has moved in alone, there is neither vdart.ini nor oldart.ini, which looks
        // just like a switched-off group whose modification file is missing. The remembered names
        // settle it as on. They are never taken off the list, so an entry must do no harm after
        // the group is off again.
        state.TakeAsOn(m_movedIn);
        return state;
    }

    // Leaves out the forced read-only flag, so the read-only cases expect the same text as a
    // writable folder.
    std::string Describe() { return DescribeFolderState(Read(), "F"); }

    std::vector<std::string> Run(const PlanRun& run)
    {
        RenameCalls calls = CallsFor(m_fileSystem);
        if (run.readOnly) {
            // Both ways a rename can go have to be refused, or the hard link could still move the
            // file. The change is made to this run's own set of calls and does not last into the
            // next run.
            calls.renameNoReplace = [](int, const char*, const char*) { return EROFS; };
            calls.link = [](int, const char*, const char*) { return EROFS; };
        }
        const FolderRenamer renamer(".", calls);
        const FolderState state = Read(run.readOnly);
        // The box goes to both planners, but must not decide where rules.ini is stored. After
        // switching on with HS, vdrules.ini is the version left over, so rules.ini goes back to
        // vdhsrules.ini even with the box clear.
        const SwitchPlan plan = run.switchOn ? PlanSwitchOn(state, run.hs) : PlanSwitchOff(state, run.hs);
        const std::vector<std::string> messages = RunSwitchPlan(
            plan, [&](const std::string& from, const std::string& to) { return renamer.Rename(from, to); });
        // Needed after each run: only the plan knows that a file moved in alone, and the next
        // Read() cannot work it out from the files.
        for (const GroupPlan& group : plan.groups)
            if (group.movesInAlone)
                m_movedIn.emplace_back(group.group->gameFile);
        return messages;
    }

private:
    FileSystem m_fileSystem;
    // Lives as long as the Switcher, so all runs of one case have to go through the same object.
    std::vector<std::string> m_movedIn;
};

// The folder with every group on: the game's files under their old names, the modification's under
// the game's names. Each file has contents of its own, so a wrong move shows even when the names
// come out right. sun.exe belongs to no group and must stay as it is.
FolderFiles OnState(bool hs)
{
    FolderFiles files = {{"Theme.ini", "mod theme"},   {"oldtheme.ini", "game theme"},
                         {"rules.ini", hs ? "mod hs rules" : "mod rules"},
                         {"oldrules.ini", "game rules"}, {"ai.ini", "mod ai"},
                         {"oldai.ini", "game ai"},       {"art.ini", "mod art"},
                         {"oldart.ini", "game art"},     {"title.pcx", "mod title"},
                         {"oldtitle.pcx", "game title"}, {"sun.exe", "game"}};
    // The version not in use keeps its vd name, and that tells which one is in place: with
    // vdrules.ini still there, rules.ini holds the HS rules.
    if (hs)
        files["vdrules.ini"] = "mod rules";
    else
        files["vdhsrules.ini"] = "mod hs rules";
    return files;
}

// `files` with `added` set and `removed` gone.
FolderFiles With(FolderFiles files, const FolderFiles& added, const std::vector<std::string>& removed = {})
{
    // Removing comes first, so a name in both lists ends up present. Names count by exact
    // spelling: adding THEME.INI leaves Theme.ini beside it, which makes a duplicate.
    for (const std::string& name : removed)
        files.erase(name);
    for (const auto& [name, contents] : added)
        files[name] = contents;
    return files;
}

struct PlanCase {
    std::string name;
    FolderFiles before;
    std::string stateBefore;
    std::vector<PlanRun> runs;
    // The messages of all runs, joined in order. On and then off without vdai.ini expects one
    // message, from the first run, because the second finds that group off and has nothing to say.
    std::vector<std::string> messages;
    FolderFiles after;
    std::string stateAfter;
};

const std::string kOff = "Veridane is off in F";
const std::string kOn = "Veridane is on in F";
const std::string kAllThemes = "Theme.ini, oldtheme.ini and vdtheme.ini all exist";
const std::string kNotSwitchedOn = "Veridane cannot be switched on, so nothing was renamed:";

// Switching off reports a read-only folder once per group, each time with this reason on a second
// line, while switching on gives a single message for the whole folder.
std::vector<std::string> ReadOnlyMessages(const std::vector<std::string>& messages)
{
    std::vector<std::string> withReason;
    for (const std::string& message : messages)
        withReason.push_back(message + "\nthe folder is read-only");
    return withReason;
}

// The rows fix how far one bad group reaches. When switching on, a group with clashing files stops
// everything before the first rename, while a missing modification file costs only its own group:
// without vdai.ini the other four still go on. When switching off, a clash holds back only its own
// group.
std::vector<PlanCase> PlanCases()
{
    const PlanRun on{true, false}, off{false, false}, onHs{true, true}, offHs{false, true};
    // A kill between the two renames of switching on with HS: the rules are
    // on with the Hunter Seeker disabled, title.pcx is half-way.
    const FolderFiles partlyOnWithHs = With(
        OffState(), {{"rules.ini", "mod hs rules"}, {"oldrules.ini", "game rules"}, {"oldtitle.pcx", "game title"}},
        {"vdhsrules.ini", "title.pcx"});
    // Half-way means that the game's file has its old name and nothing has taken its place;
    // without vdai.ini, only moving oldai.ini back to ai.ini can end that. The rules need both
    // versions to switch on: moving in a lone vdrules.ini would leave no vd name to tell the
    // version by. In the mixed-case row vdhsrules.ini is spelt as at the end because neither run
    // moves it. Rows with two spellings of one name need a case-sensitive file system.
    return {
        {"switch on", OffState(), kOff, {on}, {}, OnState(false), kOn},
        {"switch on and off", OffState(), kOff, {on, off}, {}, OffState(), kOff},
        {"switch on with HS", OffState(), kOff, {onHs}, {}, OnState(true), kOn},
        {"switch on and off with HS", OffState(), kOff, {onHs, offHs}, {}, OffState(), kOff},
        {"switch on twice: nothing to do", OffState(), kOff, {on, on}, {}, OnState(false), kOn},
        {"switch off when off: nothing to do", OffState(), kOff, {off, offHs}, {}, OffState(), kOff},
        {"switching off stores the rules version in place, whatever the box says",
         OffState(),
         kOff,
         {on, offHs},
         {},
         OffState(),
         kOff},
        {"switching off stores the Hunter Seeker rules in place, whatever the box says",
         OffState(),
         kOff,
         {onHs, off},
         {},
         OffState(),
         kOff},
        {"left-over backup stops switching on before any rename",
         With(OffState(), {{"oldtheme.ini", "stale"}}),
         kOff + "; Theme.ini cannot switch: " + kAllThemes,
         {on},
         {kNotSwitchedOn + "\nTheme.ini cannot switch: " + kAllThemes},
         With(OffState(), {{"oldtheme.ini", "stale"}}),
         kOff + "; Theme.ini cannot switch: " + kAllThemes},
        {"a backup in another case counts",
         With(OffState(), {{"OLDTHEME.INI", "stale"}}),
         kOff + "; Theme.ini cannot switch: " + kAllThemes,
         {on},
         {kNotSwitchedOn + "\nTheme.ini cannot switch: " + kAllThemes},
         With(OffState(), {{"OLDTHEME.INI", "stale"}}),
         kOff + "; Theme.ini cannot switch: " + kAllThemes},
        {"missing modification file keeps the game's file where it is",
         With(OffState(), {}, {"vdai.ini"}),
         kOff,
         {on, off},
         {"Error renaming file vdai.ini!\nvdai.ini is missing"},
         With(OffState(), {}, {"vdai.ini"}),
         kOff},
        {"missing modification file, switched on",
         With(OffState(), {}, {"vdai.ini"}),
         kOff,
         {on},
         {"Error renaming file vdai.ini!\nvdai.ini is missing"},
         With(OnState(false), {{"ai.ini", "game ai"}}, {"oldai.ini"}),
         "Veridane is partly on in F: Theme.ini, rules.ini, title.pcx, art.ini"},
        {"a game without art.ini: the modification's file moves in",
         With(OffState(), {}, {"art.ini"}),
         kOff,
         {on},
         {},
         With(OnState(false), {}, {"oldart.ini"}),
         kOn},
        {"a game without art.ini: the modification's file goes back, nothing is restored",
         With(OffState(), {}, {"art.ini"}),
         kOff,
         {on, off},
         {},
         With(OffState(), {}, {"art.ini"}),
         kOff},
        {"partly on with HS: switching off finishes the half-way group and stores the HS rules",
         partlyOnWithHs,
         "Veridane is partly on in F: rules.ini, title.pcx (half-way)",
         {off},
         {},
         OffState(),
         kOff},
        {"partly on with HS: switching on finishes the rest",
         partlyOnWithHs,
         "Veridane is partly on in F: rules.ini, title.pcx (half-way)",
         {onHs},
         {},
         OnState(true),
         kOn},
        {"half-way with the modification's file missing: only switching off helps",
         With(OffState(), {{"oldai.ini", "game ai"}}, {"ai.ini", "vdai.ini"}),
         "Veridane is partly on in F: ai.ini (half-way)",
         {on, off},
         {"Error renaming file vdai.ini!\nvdai.ini is missing"},
         With(OffState(), {}, {"vdai.ini"}),
         kOff},
        {"read-only folder, switching on",
         OffState(),
         kOff,
         {{true, false, true}},
         {kNotSwitchedOn + "\nthe folder is read-only"},
         OffState(),
         kOff},
        {"read-only folder, switching off",
         OnState(true),
         kOn,
         {{false, false, true}},
         ReadOnlyMessages({"Error renaming file theme.ini to vdtheme.ini!",
                           "Error renaming file rules.ini to vdhsrules.ini!",
                           "Error renaming file title.pcx to vdtitle.pcx!", "Error renaming file ai.ini to vdai.ini!",
                           "Error renaming file art.ini to vdart.ini!"}),
         OnState(true),
         kOn},
        {"names spelt in other cases",
         {{"THEME.INI", "game theme"},
          {"Rules.Ini", "game rules"},
          {"AI.INI", "game ai"},
          {"Art.ini", "game art"},
          {"TITLE.PCX", "game title"},
          {"VDTHEME.INI", "mod theme"},
          {"VdRules.ini", "mod rules"},
          {"vdhsrules.ini", "mod hs rules"},
          {"VDAI.INI", "mod ai"},
          {"vdart.INI", "mod art"},
          {"VDTITLE.PCX", "mod title"},
          {"sun.exe", "game"}},
         kOff,
         {on, off},
         {},
         OffState(),
         kOff},
        {"duplicate game file: nothing is switched on",
         With(OffState(), {{"THEME.INI", "second theme"}}),
         kOff + "; Theme.ini cannot switch: THEME.INI and Theme.ini both exist",
         {on},
         {kNotSwitchedOn + "\nTheme.ini cannot switch: THEME.INI and Theme.ini both exist"},
         With(OffState(), {{"THEME.INI", "second theme"}}),
         kOff + "; Theme.ini cannot switch: THEME.INI and Theme.ini both exist"},
        {"duplicate modification file: nothing is switched on",
         With(OffState(), {{"VDAI.INI", "second mod ai"}}),
         kOff + "; ai.ini cannot switch: VDAI.INI and vdai.ini both exist",
         {on},
         {kNotSwitchedOn + "\nai.ini cannot switch: VDAI.INI and vdai.ini both exist"},
         With(OffState(), {{"VDAI.INI", "second mod ai"}}),
         kOff + "; ai.ini cannot switch: VDAI.INI and vdai.ini both exist"},
        {"duplicate backup keeps the modification's file in use",
         With(OnState(false), {{"OLDAI.INI", "second game ai"}}),
         "Veridane is partly on in F: Theme.ini, rules.ini, title.pcx, art.ini; ai.ini cannot switch: OLDAI.INI and "
         "oldai.ini both exist",
         {off},
         {"Error renaming file ai.ini to vdai.ini!\nOLDAI.INI and oldai.ini both exist"},
         With(OffState(), {{"ai.ini", "mod ai"}, {"oldai.ini", "game ai"}, {"OLDAI.INI", "second game ai"}},
              {"vdai.ini"}),
         kOff + "; ai.ini cannot switch: OLDAI.INI and oldai.ini both exist"},
        {"an existing target is never overwritten",
         With(OnState(false), {{"vdtheme.ini", "other theme"}}),
         "Veridane is partly on in F: rules.ini, title.pcx, ai.ini, art.ini; Theme.ini cannot switch: " + kAllThemes,
         {off},
         {"Error renaming file theme.ini to vdtheme.ini!\n" + kAllThemes},
         With(OffState(), {{"Theme.ini", "mod theme"}, {"oldtheme.ini", "game theme"}, {"vdtheme.ini", "other theme"}}),
         kOff + "; Theme.ini cannot switch: " + kAllThemes},
        {"both rules versions missing",
         With(OffState(), {}, {"vdrules.ini", "vdhsrules.ini"}),
         kOff,
         {onHs, on},
         {"Error renaming file vdhsrules.ini!\nvdhsrules.ini is missing",
          "Error renaming file vdrules.ini!\nvdrules.ini is missing"},
         With(OnState(false), {{"rules.ini", "game rules"}}, {"oldrules.ini", "vdhsrules.ini"}),
         "Veridane is partly on in F: Theme.ini, title.pcx, ai.ini, art.ini"},
        {"rules switch on only while both versions are there",
         With(OffState(), {}, {"vdhsrules.ini"}),
         kOff,
         {on},
         {"Error renaming file vdrules.ini!\nvdhsrules.ini is missing, and without it the rules in place cannot be "
          "told"},
         With(OnState(false), {{"rules.ini", "game rules"}, {"vdrules.ini", "mod rules"}},
              {"oldrules.ini", "vdhsrules.ini"}),
         "Veridane is partly on in F: Theme.ini, title.pcx, ai.ini, art.ini"},
        {"rules on with both versions gone cannot tell which to store",
         With(OnState(false), {}, {"vdhsrules.ini"}),
         "Veridane is partly on in F: Theme.ini, title.pcx, ai.ini, art.ini; rules.ini cannot switch: vdrules.ini and "
         "vdhsrules.ini are both missing",
         {off},
         {"Error renaming file rules.ini to vdrules.ini!\nvdrules.ini and vdhsrules.ini are both missing"},
         With(OffState(), {{"rules.ini", "mod rules"}, {"oldrules.ini", "game rules"}},
              {"vdrules.ini", "vdhsrules.ini"}),
         kOff + "; rules.ini cannot switch: vdrules.ini and vdhsrules.ini are both missing"},
    };
}

class SwitchPlanTest : public testing::TestWithParam<FileSystem> {};

TEST_P(SwitchPlanTest, PlansGiveTheExpectedFolderStateAndMessages)
{
    for (const PlanCase& planCase : PlanCases()) {
        // All rows share one test, so a failure has to carry the row's name.
        SCOPED_TRACE(planCase.name);
        GameFolder folder;
        folder.Write(planCase.before);
        // A new Switcher for each row, or names remembered as moved in would colour the reading of
        // the next folder.
        Switcher switcher(GetParam());
        EXPECT_EQ(switcher.Describe(), planCase.stateBefore);
        std::vector<std::string> messages;
        for (const PlanRun& run : planCase.runs) {
            const std::vector<std::string> shown = switcher.Run(run);
            messages.insert(messages.end(), shown.begin(), shown.end());
        }
        EXPECT_EQ(messages, planCase.messages);
        EXPECT_EQ(folder.Files(), planCase.after);
        EXPECT_EQ(switcher.Describe(), planCase.stateAfter);
    }
}

// NoHardLinks is left out because no rename works there and the table's results could not hold.
// Test names must differ, and the lambda gives every value but Normal the same one, so a third
// value would need its own name.
INSTANTIATE_TEST_SUITE_P(FileSystems, SwitchPlanTest,
                         testing::Values(FileSystem::Normal, FileSystem::RefusesNoReplace),
                         [](const testing::TestParamInfo<FileSystem>& testCase) {
                             return testCase.param == FileSystem::Normal ? "RenameNoReplace" : "LinkAndUnlink";
                         });

// Each group fails at its first rename, as Theme.ini to oldtheme.ini, so nothing has moved and
// nothing has to be taken back.
TEST(SwitchPlanWithoutHardLinks, EveryGroupSaysWhyAndNothingChanges)
{
    GameFolder folder;
    folder.Write(OffState());
    Switcher switcher(FileSystem::NoHardLinks);
    const std::vector<std::string> messages = switcher.Run({true, false});
    ASSERT_EQ(messages.size(), 5u);
    // The message names the modification's file although the game's file was the first to be
    // moved. strerror supplies the reason because its wording differs between C libraries.
    EXPECT_EQ(messages[0], "Error renaming file vdtheme.ini!\n" + std::string(std::strerror(EPERM)));
    EXPECT_EQ(folder.Files(), OffState());
}

// Drives the runner with a hand-made plan and a fake rename, so the failure can be put exactly on
// the second move and no folder is touched.
TEST(SwitchPlanRunner, TakesBackTheFirstMoveWhenTheSecondFails)
{
    SwitchPlan plan;
    GroupPlan group;
    group.group = &FileGroups()[3];
    group.message = "Error renaming file vdai.ini!";
    // The order matters: the game's file has to give up the name ai.ini before the modification's
    // file can take it.
    group.renames = {{"ai.ini", "oldai.ini"}, {"vdai.ini", "ai.ini"}};
    plan.groups.push_back(group);
    std::vector<std::string> calls;
    const std::vector<std::string> messages =
        RunSwitchPlan(plan, [&calls](const std::string& from, const std::string& to) {
            calls.push_back(from + ">" + to);
            // Only the move out of vdai.ini fails. The way back, from oldai.ini, gets 0, so this
            // covers an undo that succeeds.
            return from == "vdai.ini" ? EIO : 0;
        });
    // The third call is the undo, the first rename with its names swapped. The outer parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(calls, (std::vector<std::string>{"ai.ini>oldai.ini", "vdai.ini>ai.ini", "oldai.ini>ai.ini"}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Error renaming file vdai.ini!\n" + std::string(std::strerror(EIO))}));
}

} // namespace
