// The record as a journal: a launcher killed before any system call of a
// switch, on a file system with the no-replace rename and on one where a
// move is a link and then an unlink, leaves a record from which the next
// start finishes the switch: every group whole, every file's contents once,
// and the record done.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>

#include <QFile>

#include <unistd.h>

#include "FolderHandle.h"
#include "FolderRenamer.h"
#include "FolderState.h"
#include "LauncherTestSupport.h"
#include "RenameFileSystems.h"
#include "SwitchJournal.h"
#include "SwitchPlan.h"
#include "SwitchRecord.h"

namespace {

// Thrown from a system call to play the launcher killed just before it.
struct Killed {};

// `fileSystem`'s calls, the first `callsLeft` of them made, then a kill.
RenameCalls KilledAfter(FileSystem fileSystem, int callsLeft)
{
    const RenameCalls system = CallsFor(fileSystem);
    auto left = std::make_shared<int>(callsLeft);
    auto count = [left] {
        if ((*left)-- <= 0)
            throw Killed();
    };
    RenameCalls calls = system;
    calls.renameNoReplace = [=](int dir, const char* from, const char* to) {
        count();
        return system.renameNoReplace(dir, from, to);
    };
    calls.link = [=](int dir, const char* from, const char* to) {
        count();
        return system.link(dir, from, to);
    };
    calls.unlink = [=](int dir, const char* name) {
        count();
        return system.unlink(dir, name);
    };
    return calls;
}

bool Save(const FolderHandle& folder, const SwitchRecord& record, std::string& error)
{
    return SaveSwitchRecord(folder.Identity(), record, error);
}

// A launcher run: the record loaded, any unfinished plan finished, then the
// plan made and carried out. Returns whether it ran to its end.
bool Switch(const FolderHandle& folder, bool switchOn, const RenameCalls& calls)
{
    const FolderRenamer renamer(folder, calls);
    SwitchRecord record;
    std::string error;
    EXPECT_TRUE(LoadSwitchRecord(folder.Identity(), record, error)) << error;
    const RecordSaver save = [&folder](const SwitchRecord& r, std::string& e) { return Save(folder, r, e); };
    try {
        RecoverPlan(folder, renamer, record, save);
        const FolderState state = ReadStateWithRecord(folder, record);
        const SwitchPlan plan = switchOn ? PlanSwitchOn(state, false) : PlanSwitchOff(state, false);
        const std::vector<std::string> messages = RunRecordedPlan(plan, switchOn, folder, renamer, record, save);
        EXPECT_EQ(messages, std::vector<std::string>());
        return true;
    } catch (const Killed&) {
        return false;
    }
}

class SwitchJournal : public testing::TestWithParam<FileSystem> {};

TEST_P(SwitchJournal, AStartAfterAKillAtAnyCallFinishesTheSwitch)
{
    for (const bool switchOn : {true, false}) {
        // A game without ai.ini too: only the record tells it on.
        for (const bool withoutAi : {false, true}) {
            bool reachedTheEnd = false;
            for (int calls = 0; !reachedTheEnd; ++calls) {
                SCOPED_TRACE(std::string(switchOn ? "on" : "off") + (withoutAi ? ", no ai.ini" : "") +
                             ", killed after " + std::to_string(calls) + " calls");
                GameFolder game;
                FolderFiles start = OffState();
                if (withoutAi)
                    start.erase("ai.ini");
                game.Write(start);
                const FolderHandle folder(game.path());
                const RenameCalls system = CallsFor(GetParam());
                if (!switchOn) {
                    ASSERT_TRUE(Switch(folder, true, system));
                }
                const FolderFiles before = game.Files();

                reachedTheEnd = Switch(folder, switchOn, KilledAfter(GetParam(), calls));
                // The next start, as a new launcher: nothing left to switch.
                SwitchRecord record;
                std::string error;
                ASSERT_TRUE(LoadSwitchRecord(folder.Identity(), record, error));
                const Recovery recovery =
                    RecoverPlan(folder, FolderRenamer(folder, system), record,
                                [&folder](const SwitchRecord& r, std::string& e) { return Save(folder, r, e); });
                EXPECT_TRUE(recovery.takenBack.empty());
                EXPECT_TRUE(recovery.leftAlone.empty());
                EXPECT_TRUE(record.plan.done);
                const FolderState state = ReadStateWithRecord(folder, record);
                EXPECT_TRUE(switchOn ? state.AllOn() : state.AllOff()) << DescribeFolderState(state, "F");
                EXPECT_EQ(ContentsOf(game.Files()), ContentsOf(before));
                FolderFiles expected = OffState();
                if (withoutAi)
                    expected.erase("ai.ini");
                if (!switchOn) {
                    EXPECT_EQ(game.Files(), expected);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SwitchJournal, testing::Values(FileSystem::Normal, FileSystem::RefusesNoReplace),
                         [](const testing::TestParamInfo<FileSystem>& testCase) {
                             return testCase.param == FileSystem::Normal ? std::string("RenameNoReplace")
                                                                         : std::string("LinkAndUnlink");
                         });

TEST(SwitchJournalRepair, TwoNamesOfOneFileLeftByACutMoveBecomeOne)
{
    const struct {
        const char* name;
        const char* first;   // an existing name...
        const char* second;  // ...given a second name
        std::vector<std::string> removed;
        const char* kept;  // the name the file keeps
        GroupStatus after;
    } cases[] = {
        {"game file and its backup", "art.ini", "oldart.ini", {}, "art.ini", GroupStatus::Off},
        {"Veridane's file and the game file", "vdart.ini", "art.ini", {"art.ini"}, "art.ini", GroupStatus::On},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game;
        FolderFiles files = OffState();
        if (c.after == GroupStatus::On)
            files["oldart.ini"] = "game art";
        for (const std::string& name : c.removed)
            files.erase(name);
        game.Write(files);
        ASSERT_EQ(::link(c.first, c.second), 0);
        const FolderHandle folder(game.path());
        const FolderState cut = ReadFolderState(folder);
        EXPECT_EQ(cut.groups[4].status, GroupStatus::Stuck);
        EXPECT_EQ(cut.groups[4].stuck, StuckKind::TwoNames);
        // Enable refuses before any rename while it stands.
        EXPECT_TRUE(PlanSwitchOn(cut, false).Blocked());

        EXPECT_EQ(RepairSecondNames(cut, FolderRenamer(folder)), std::vector<std::string>{"art.ini"});
        EXPECT_EQ(ReadFolderState(folder).groups[4].status, c.after);
        EXPECT_EQ(game.Files().count(c.kept), 1u);
        EXPECT_EQ(ContentsOf(game.Files()), ContentsOf(files));
    }
    // Two different files are never taken for one.
    GameFolder game;
    game.Write(OffState());
    game.Write("oldart.ini", "game art");
    EXPECT_EQ(FolderRenamer(FolderHandle(game.path())).RemoveSecondName("oldart.ini", "art.ini"), EEXIST);
    EXPECT_EQ(game.Files().at("oldart.ini"), "game art");
}

TEST(SwitchRecord, KeepsWhatEnablePutInPlaceAndMovedAway)
{
    GameFolder game;
    FolderFiles files = OffState();
    files.erase("title.pcx");
    game.Write(files);
    const FolderHandle folder(game.path());
    ASSERT_TRUE(Switch(folder, true, RenameCalls::System()));
    SwitchRecord record;
    std::string error;
    ASSERT_TRUE(LoadSwitchRecord(folder.Identity(), record, error)) << error;
    EXPECT_TRUE(record.plan.done);
    ASSERT_EQ(record.groups.size(), 5u);
    const GroupRecord* rules = record.Find("rules.ini");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->modification, "vdrules.ini");
    EXPECT_TRUE(rules->hadGameFile);
    EXPECT_EQ(rules->placed.size, 9);  // "mod rules"
    EXPECT_EQ(rules->movedAway.name, "oldrules.ini");
    FileStamp now;
    ASSERT_EQ(StampFile(folder, "oldrules.ini", now), 0);
    EXPECT_TRUE(now.SameContents(rules->movedAway));
    EXPECT_FALSE(now.SameContents(rules->placed));
    EXPECT_FALSE(record.Find("title.pcx")->hadGameFile);

    // A damaged record is reported, never taken for an empty one silently.
    QFile file(SwitchRecordPath(folder.Identity()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not json");
    file.close();
    EXPECT_FALSE(LoadSwitchRecord(folder.Identity(), record, error));
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
}

}  // namespace
