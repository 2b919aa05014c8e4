// The switch plans on a game folder that is read-only, or turns read-only
// part way (a file system remounted after an error, a share that loses its
// write permission): every refused step shows its message, and no game file
// is lost, copied or given new contents. The refusals are injected in the
// renamer's system calls, since the tests run as root.
#include <cerrno>
#include <map>
#include <ostream>
#include <set>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FolderRenamer.h"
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

// Runs `plan` with the renamer given; returns the messages shown and, in
// `expected`, the message of every step whose rename failed.
Strings RunPlan(const std::vector<SwitchStep>& plan, bool hs, const FolderRenamer& renamer, Strings& expected)
{
    std::map<std::pair<std::string, std::string>, const char*> messageOf;
    for (const SwitchStep& step : plan)
        messageOf[{step.from, step.to}] = step.failureMessage;
    Strings shown;
    SwitchEnvironment environment;
    environment.rename = [&](const std::string& from, const std::string& to) {
        const int result = renamer.Rename(from, to);
        if (result != 0 && messageOf[{from, to}])
            expected.push_back(messageOf[{from, to}]);
        return result;
    };
    environment.canRename = [&](const std::string& from, const std::string& to, const std::string& vacated) {
        return renamer.CheckRename(from, to, vacated) == 0;
    };
    environment.hsChecked = [hs] { return hs; };
    environment.showMessage = [&](const std::string& text) { shown.push_back(text); };
    RunSwitchPlan(plan, environment);
    return shown;
}

TEST_P(LauncherFault, ReadOnlyFolderRefusesEveryStepWithItsMessage)
{
    for (const bool switchOn : {true, false}) {
        for (const bool hs : {false, true}) {
            SCOPED_TRACE(std::string(switchOn ? "on" : "off") + (hs ? " with" : " without") + " the box");
            GameFolder folder;
            folder.Write(OffState());
            if (!switchOn) {
                Strings ignored;
                RunPlan(SwitchOnPlan(), hs, FolderRenamer(), ignored);
            }
            const FolderFiles before = folder.Files();
            const std::vector<SwitchStep>& plan = switchOn ? SwitchOnPlan() : SwitchOffPlan();
            Strings stepMessages;
            for (const SwitchStep& step : plan) {
                const bool runs = step.runsWhen == HsCondition::Always ||
                                  (step.runsWhen == HsCondition::Checked) == hs;
                if (runs && step.failureMessage)
                    stepMessages.push_back(step.failureMessage);
            }
            Strings expected;
            EXPECT_EQ(RunPlan(plan, hs, FolderRenamer(".", ReadOnlyAfter(0)), expected), stepMessages);
            EXPECT_EQ(folder.Files(), before);
        }
    }
}

TEST_P(LauncherFault, FolderTurningReadOnlyPartWayLosesNoFile)
{
    // Enough working calls to reach past the end of either plan.
    for (int working = 1; working < 40; ++working) {
        for (const bool switchOn : {true, false}) {
            SCOPED_TRACE("read-only after " + std::to_string(working) + " calls, switching " +
                         (switchOn ? "on" : "off"));
            GameFolder folder;
            folder.Write(OffState());
            if (!switchOn) {
                Strings ignored;
                RunPlan(SwitchOnPlan(), false, FolderRenamer(), ignored);
            }
            const auto before = FilesByIdentity(folder);
            m_calls = 0;
            Strings expected;
            const Strings shown =
                RunPlan(switchOn ? SwitchOnPlan() : SwitchOffPlan(), false, FolderRenamer(".", ReadOnlyAfter(working)),
                        expected);
            EXPECT_EQ(shown, expected);
            // The same files with the same contents, each possibly renamed.
            const auto after = FilesByIdentity(folder);
            EXPECT_EQ(after.size(), before.size());
            EXPECT_EQ(Contents(after), Contents(before));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, LauncherFault,
                         testing::Values(Fault{"ReadOnlyFileSystem", EROFS, false},
                                         Fault{"PermissionDenied", EACCES, false},
                                         Fault{"ReadOnlyWithoutNoReplaceFlag", EROFS, true}),
                         [](const testing::TestParamInfo<Fault>& testCase) { return std::string(testCase.param.name); });

}  // namespace
