// The switch plans on a game folder that is read-only, or turns read-only
// part way (a file system remounted after an error, a share that loses its
// write permission): every refused group shows its message once with the
// reason, no game file is lost, copied or given new contents, and every
// group stays whole or one rename from whole. The refusals are injected in the
// renamer's system calls, since the tests run as root.
#include <cerrno>
#include <map>
#include <ostream>
#include <set>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FolderHandle.h"
#include "FolderRenamer.h"
#include "FolderState.h"
#include "LauncherTestSupport.h"
#include "SwitchPlan.h"

namespace {

using Strings = std::vector<std::string>;

// Every file of the folder, by identity: a name that is a second hard link
// to a file counts once. Contents by inode.
std::map<ino_t, std::string> FilesByIdentity(const GameFolder& folder)
{
    std::map<ino_t, std::string> files;
    for (const auto& [name, contents] : folder.Files()) {
        struct stat info {};
        EXPECT_EQ(::stat((folder.path() + "/" + name).c_str(), &info), 0) << name;
        files[info.st_ino] = contents;
    }
    return files;
}

std::multiset<std::string> Contents(const std::map<ino_t, std::string>& files)
{
    std::multiset<std::string> contents;
    for (const auto& entry : files)
        contents.insert(entry.second);
    return contents;
}

struct Fault {
    const char* name;
    int error;
    bool refusesNoReplace;  // renames go through a hard link and an unlink
};

void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

class LauncherFault : public testing::TestWithParam<Fault> {
protected:
    // Calls that work until `workingCalls` calls have been made, then fail
    // with the fault's error, every one of them.
    RenameCalls ReadOnlyAfter(int workingCalls)
    {
        const RenameCalls system = RenameCalls::System();
        const Fault fault = GetParam();
        auto refused = [this, workingCalls] { return m_calls++ >= workingCalls; };
        RenameCalls calls;
        calls.renameNoReplace = [=](int dirFd, const char* from, const char* to) {
            if (fault.refusesNoReplace)
                return EINVAL;
            return refused() ? fault.error : system.renameNoReplace(dirFd, from, to);
        };
        calls.link = [=](int dirFd, const char* from, const char* to) {
            return refused() ? fault.error : system.link(dirFd, from, to);
        };
        calls.unlink = [=](int dirFd, const char* name) {
            return refused() ? fault.error : system.unlink(dirFd, name);
        };
        return calls;
    }

    int m_calls = 0;
};

// Runs the plan made from the folder's state with the renamer given and
// returns the messages to show.
Strings RunPlan(bool switchOn, bool hs, const FolderRenamer& renamer)
{
    const FolderState state = ReadFolderState(FolderHandle("."));
    const SwitchPlan plan = switchOn ? PlanSwitchOn(state, hs) : PlanSwitchOff(state, hs);
    return RunSwitchPlan(plan,
                         [&](const std::string& from, const std::string& to) { return renamer.Rename(from, to); });
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_P(LauncherFault, ReadOnlyFolderRefusesEveryGroupOnceWithTheReason)
{
    for (const bool switchOn : {true, false}) {
        for (const bool hs : {false, true}) {
            SCOPED_TRACE(std::string(switchOn ? "on" : "off") + (hs ? " with" : " without") + " the box");
            GameFolder folder;
            folder.Write(OffState());
            if (!switchOn)
                RunPlan(true, hs, FolderRenamer());
            const FolderFiles before = folder.Files();
            const Strings shown = RunPlan(switchOn, hs, FolderRenamer(".", ReadOnlyAfter(0)));
            EXPECT_EQ(shown.size(), 5u);
            for (const std::string& message : shown)
                EXPECT_TRUE(EndsWith(message, "!\nthe folder is read-only")) << message;
            EXPECT_EQ(folder.Files(), before);
        }
    }
}

TEST_P(LauncherFault, FolderTurningReadOnlyPartWayLeavesEveryGroupWholeOrHalfWay)
{
    // Enough working calls to reach past the end of either plan.
    for (int working = 1; working < 40; ++working) {
        for (const bool switchOn : {true, false}) {
            SCOPED_TRACE("read-only after " + std::to_string(working) + " calls, switching " +
                         (switchOn ? "on" : "off"));
            GameFolder folder;
            folder.Write(OffState());
            if (!switchOn)
                RunPlan(true, false, FolderRenamer());
            const auto before = FilesByIdentity(folder);
            m_calls = 0;
            const Strings shown = RunPlan(switchOn, false, FolderRenamer(".", ReadOnlyAfter(working)));
            for (const std::string& message : shown)
                EXPECT_TRUE(EndsWith(message, "!\nthe folder is read-only")) << message;
            // The same files with the same contents, each possibly renamed.
            const auto after = FilesByIdentity(folder);
            EXPECT_EQ(after.size(), before.size());
            EXPECT_EQ(Contents(after), Contents(before));
            // Every group is off, on or one rename from either. Through a
            // hard link, a removal refused after the link leaves the file
            // under both names, one file all the same: that group reads stuck.
            if (GetParam().refusesNoReplace)
                continue;
            for (const GroupState& group : ReadFolderState(FolderHandle(".")).groups)
                EXPECT_NE(group.status, GroupStatus::Stuck) << group.group->gameFile << ": " << group.reason;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, LauncherFault,
                         testing::Values(Fault{"ReadOnlyFileSystem", EROFS, false},
                                         Fault{"PermissionDenied", EACCES, false},
                                         Fault{"ReadOnlyWithoutNoReplaceFlag", EROFS, true}),
                         [](const testing::TestParamInfo<Fault>& testCase) { return std::string(testCase.param.name); });

}  // namespace
