// Names that would break lines or reach the terminal as control sequences:
// quoted in list and tree, escaped in JSON and in messages; and output that
// cannot be written.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "ArchiveBuilder.h"
#include "StandardOutput.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace {

using Result = VpryResult;

struct HostileName {
    const char* what;
    std::string name;    // Windows-1252 bytes in the archive
    std::string quoted;  // in list and tree
    std::string json;    // inside a JSON string
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in HostileName's namespace.
// A failing case is then shown by its label, not by a dump of the struct's bytes.
void PrintTo(const HostileName& c, std::ostream* os)
{
    *os << c.what;
}

class VpryHostileNames : public testing::TestWithParam<HostileName> {};

TEST_P(VpryHostileNames, AreQuotedInListAndTreeAndEscapedInJson)
{
    const HostileName& c = GetParam();
    TempDir dir;
    // The root folder and its one file both carry the name.
    ArchiveBuilder().Folder(0, c.name, 88).End(44).File(88, c.name, 1, 0).End(132).WriteTo(dir / "a.dat");

    const Result list = RunVpry({"list", dir / "a.dat"});
    EXPECT_EQ(list.status, 0);
    // The backslash in front of a folder is the path separator, so one inside a name must come out
    // doubled to stay distinct: the folder A\B prints as \A\\B.
    EXPECT_EQ(list.out, "1\t0\t\\" + c.quoted + "\t" + c.quoted + "\n");
    const Result tree = RunVpry({"tree", dir / "a.dat"});
    EXPECT_EQ(tree.out, "\\" + c.quoted + "\n");
    const Result listJson = RunVpry({"list", "--json", dir / "a.dat"});
    // JSON gives the path as an array, one element per folder, and so needs no separator. In
    // tree's JSON the path holds the parents only, which for a root folder is [].
    EXPECT_EQ(listJson.out,
              "{\"size\":1,\"offset\":0,\"path\":[\"" + c.json + "\"],\"name\":\"" + c.json + "\"}\n");
    const Result treeJson = RunVpry({"tree", dir / "a.dat", "--json"});
    EXPECT_EQ(treeJson.out, "{\"path\":[],\"name\":\"" + c.json + "\"}\n");
    EXPECT_EQ(list.err + tree.err + listJson.err + treeJson.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, VpryHostileNames,
    testing::Values(HostileName{"tab", "A\tB", "A\\tB", "A\\tB"},
                    HostileName{"newline", "A\nB", "A\\nB", "A\\nB"},
                    HostileName{"carriage return and bell", "\r\a", "\\r\\a", "\\r\\u0007"},
                    HostileName{"escape sequence", "\x1B]0;owned\x1B\\", "\\033]0;owned\\033\\\\",
                                "\\u001b]0;owned\\u001b\\\\"},
                    HostileName{"backslash inside a name", "A\\B", "A\\\\B", "A\\\\B"},
                    HostileName{"double quote", "say \"hi\"", "say \"hi\"", "say \\\"hi\\\""},
                    HostileName{"delete", "\x7F", "\\177", "\\u007f"},
                    HostileName{"C1 control from an undefined byte", "\x9D", "\\302\\235", "\\u009d"},
                    HostileName{"Windows-1252 letters stay as they are", "\x80\xC9", "\xE2\x82\xAC\xC3\x89",
                                "\xE2\x82\xAC\xC3\x89"}));

TEST(VpryHostileNames, MessagesEscapeControlCharacters)
{
    TempDir dir;
    ArchiveBuilder().Folder(0, "R", 88).End(44).End(88).WriteTo(dir / "a.dat");
    const Result missing = RunVpry({"list", dir / "\x1B[2J.dat"});
    EXPECT_EQ(missing.status, 1);
    // The escape's text is joined as text: as a path it would begin at a backslash.
    EXPECT_EQ(missing.err, "vpry: " + dir / "" + "\\033[2J.dat" + ": No such file or directory\n");

    std::filesystem::create_directory(dir / "out");
    // This name comes from the command line, not from the archive, but the message repeats it to
    // the terminal, so the same escapes apply.
    const Result notFound = RunVpry({"extract", dir / "a.dat", "-C", dir / "out", "--file", "\t\x1B[2J"});
    EXPECT_EQ(notFound.status, 1);
    EXPECT_EQ(notFound.err, "vpry: \\t\\033[2J: not found in archive\n");
}

#ifdef _WIN32
TEST(VpryOutputFailure, FullDiskAndClosedPipe)
{
    GTEST_SKIP() << "Windows has no /dev/full to fill and no SIGPIPE";
}
#else
// Runs `args` with standard output going to the file descriptor `fd`.
Result RunToDescriptor(const std::vector<std::string>& args, int fd)
{
    vpry::FileDescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    std::ostringstream err;
    // The status and messages are fixed when Run returns, while the buffer still lives. A write
    // that failed only later, as the buffer is destroyed, would not show in the result, so Run
    // itself has to get the output through.
    const int status = vpry::Run(args, out, err);
    return {status, "", err.str()};
}

TEST(VpryOutputFailure, AFullDiskEndsWithStatusOneAndSaysWhy)
{
    TempDir dir;
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "F", 1, 0).End(132).WriteTo(dir / "a.dat");
    // Opening /dev/full succeeds and each write to it fails with ENOSPC, so even the few bytes of
    // a short listing meet a full disk.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list", dir / "a.dat"}, {"tree", "--json", dir / "a.dat"}, {"--help"}, {"list", "--help"}}) {
        SCOPED_TRACE(args[0]);
        const Result result = RunToDescriptor(args, full);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "vpry: standard output: No space left on device\n");
    }
    ::close(full);
}

TEST(VpryOutputFailure, AClosedPipeEndsWithStatusOneQuietly)
{
    TempDir dir;
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "F", 1, 0).End(132).WriteTo(dir / "a.dat");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // With the read end closed, the first write raises SIGPIPE, whose default action would end the
    // whole test program, as Run is called in-process. Ignored, the signal leaves a plain EPIPE
    // error for the write. The old handler is put back for the tests that follow.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // as vpry's main does
    const Result result = RunToDescriptor({"list", dir / "a.dat"}, ends[1]);
    std::signal(SIGPIPE, previous);
    ::close(ends[1]);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
}
#endif

}  // namespace
