// vpry on archives that cannot be read, archives cut short inside a file's
// data, and a target folder that goes away while vpry extract runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ArchiveBuilder.h"
#include "DiskTree.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace fs = std::filesystem;

namespace {

using Result = VpryResult;

TEST(VpryHostileInput, ArchivesThatCannotBeReadGiveTheOpenMessageAndNoHang)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    fs::create_directory(dir / "out");
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "missing.dat", "No such file or directory"},
        {dir / "folder", "Is a directory"},
    };
#ifdef _WIN32
    // A device; Windows has no named pipes, and links need a privilege. The
    // reason is the system's own, which differs between versions.
    cases.push_back({"NUL", ""});
#else
    fs::create_symlink(dir / "nothing", dir / "dangling");
    fs::create_symlink(dir / "loop", dir / "loop");
    // No one writes to the pipe: an open that waited for a writer would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    cases.insert(cases.end(), {
                                  {dir / "pipe", "Not a regular file"},
                                  {dir / "dangling", "No such file or directory"},
                                  {dir / "loop", "Too many levels of symbolic links"},
                                  {"/dev/zero", "Not a regular file"},
                              });
#endif
    for (const auto& [path, reason] : cases) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"list", path}, {"tree", path}, {"extract", path, "-C", dir / "out"}}) {
            SCOPED_TRACE(args[0] + " " + path);
            const Result result = RunVpry(args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            const std::string opening = "vpry: " + path + ": ";
            if (reason.empty())
                EXPECT_EQ(result.err.rfind(opening, 0), 0u) << result.err;
            else
                EXPECT_EQ(result.err, opening + reason + "\n");
        }
    }
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(VpryHostileInput, ArchiveCutInsideAFileNamesTheFileAndLeavesNoPart)
{
    TempDir dir;
    // R holds A and CUT, whose last six bytes are missing.
    ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .File(88, "A", 3, 220)
        .File(132, "CUT", 10, 223)
        .End(176)
        .Bytes(220, "abcdefg")
        .WriteTo(dir / "cut.dat");
    fs::create_directory(dir / "out");
    WriteFileBytes(dir / "out/CUT", "precious");
    const Result result = RunVpry({"extract", dir / "cut.dat", "-C", dir / "out", "--folder", "R", "--file", "cut"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "vpry: Could not read file R/CUT: the archive ends before the file does\n"
              "vpry: Could not read file CUT: the archive ends before the file does\n");
    DiskTree expected;
    expected.directories = {"R"};
    expected.files = {{"R/A", "abc"}, {"CUT", "precious"}};
    EXPECT_EQ(ReadDiskTree(dir / "out"), expected);

    // The listing still shows what the directory says.
    const Result list = RunVpry({"list", dir / "cut.dat"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "3\t220\t\\R\tA\n10\t223\t\\R\tCUT\n");

    // cat checks every file's bytes before it writes any.
    const Result cat = RunVpry({"cat", dir / "cut.dat", "R/A", "R/CUT"});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.out, "");
    EXPECT_EQ(cat.err, "vpry: R/CUT: the archive ends inside the file's data\n");
}

// Runs `action` before the first character written to it goes through.
class HookedStream : public std::stringbuf {
public:
    explicit HookedStream(std::function<void()> action) : m_action(std::move(action)) {}

protected:
    int_type overflow(int_type c) override { return Fire(), std::stringbuf::overflow(c); }
    std::streamsize xsputn(const char* s, std::streamsize n) override { return Fire(), std::stringbuf::xsputn(s, n); }

private:
    void Fire()
    {
        if (m_action)
            std::exchange(m_action, nullptr)();
    }
    std::function<void()> m_action;
};

TEST(VpryHostileInput, TargetRemovedDuringExtractionEndsCleanly)
{
    SKIP_ON_WINDOWS("Windows cannot remove a folder while the extraction has a file open in it");
    TempDir dir;
    // R holds CUT (its bytes lie beyond the end: the first message), X, and
    // SUB with Y.
    ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .File(88, "CUT", 10, 9000)
        .File(132, "X", 1, 400)
        .Folder(176, "SUB", 264)
        .End(220)
        .File(264, "Y", 1, 401)
        .End(308)
        .Bytes(400, "xy")
        .WriteTo(dir / "a.dat");
    const std::string target = dir / "out";
    fs::create_directory(target);
    const fs::path before = fs::current_path();

    HookedStream hooked([&] { fs::remove_all(target); });
    std::ostream err(&hooked);
    const Result result = RunVpry({"extract", dir / "a.dat", "-C", target}, &err);
    EXPECT_EQ(result.status, 1);
    // The workers run ahead of the messages: how much was written into the
    // target before it went depends on timing, never what follows it (the
    // steps inside it fail, nothing is written elsewhere).
    const std::string messages = hooked.str();
    const std::string cut = "vpry: Could not read file R/CUT: the archive ends before the file does\n";
    // After it, each step left fails at most once, by what it met gone: X,
    // SUB (not made, or made and then not entered), or R itself, opened again
    // by name, which stops the run after the files written so far.
    const std::set<std::string> later = {
        "vpry: Could not create file R/X: No such file or directory",
        "vpry: Could not create directory R/SUB: No such file or directory",
        "vpry: Could not change to directory R/SUB: No such file or directory",
        "vpry: Could not change to directory R: No such file or directory",
    };
    ASSERT_EQ(messages.rfind(cut, 0), 0u) << messages;
    std::istringstream rest(messages.substr(cut.size()));
    std::set<std::string> seen;
    for (std::string line; std::getline(rest, line);) {
        const bool stopped = line.rfind("vpry: Extraction stopped: ", 0) == 0;
        EXPECT_TRUE(stopped || later.count(line)) << messages;
        EXPECT_TRUE(seen.insert(line).second) << messages;
    }
    EXPECT_EQ(fs::current_path(), before);  // vpry comes back to where it was started
    EXPECT_EQ(FolderEntryNames(dir.path()), std::set<std::string>{"a.dat"});
}

}  // namespace
