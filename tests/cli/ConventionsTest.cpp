// The command-line conventions every command shares: --help, --version,
// "--", --option=value, usage errors, and failures that name the path and
// the system's reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ArchiveBuilder.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace fs = std::filesystem;

namespace {

using Result = VpryResult;

TEST(VpryConventions, EveryCommandHasItsHelp)
{
    for (const std::string command : {"list", "tree", "extract", "pack"}) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(command + " " + help);
            const Result result = RunVpry({command, help});
            EXPECT_EQ(result.status, 0);
            // rfind with position 0 only accepts a match at the very start, so the usage line must
            // be the first thing printed.
            EXPECT_EQ(result.out.rfind("Usage: vpry " + command, 0), 0u) << result.out;
            EXPECT_EQ(result.err, "");
        }
    }
    const Result version = RunVpry({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vpry ", 0), 0u);
    // Asks only for some digit, so the test need not change with each new version number.
    EXPECT_NE(version.out.find_first_of("0123456789"), std::string::npos);

    // As getopt_long takes long options: prefixes, and help for a command.
    EXPECT_EQ(RunVpry({"--vers"}).out, version.out);
    EXPECT_EQ(RunVpry({"--hel"}).out.rfind("Usage: vpry COMMAND", 0), 0u);
    EXPECT_EQ(RunVpry({"--help", "extract"}).out, RunVpry({"extract", "--help"}).out);
    EXPECT_EQ(RunVpry({"help", "cat"}).out.rfind("Usage: vpry cat", 0), 0u);
    EXPECT_EQ(RunVpry({"--help", "nope"}).err, "vpry: unknown command 'nope'\nTry 'vpry --help'.\n");
}

TEST(VpryConventions, WithPosixlyCorrectOptionsEndAtTheFirstOperandAndTheErrorSaysSo)
{
    SKIP_ON_WINDOWS("POSIXLY_CORRECT is glibc's");
#ifndef _WIN32
    ::setenv("POSIXLY_CORRECT", "1", 1);
    // Options end at a.dat here, so -C and out count as operands too. That makes three where one
    // is expected, hence the complaint about ARCHIVE rather than a missing -C.
    const Result late = RunVpry({"extract", "a.dat", "-C", "out"});
    ::unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.err,
              "vpry: extract: expects exactly one ARCHIVE (POSIXLY_CORRECT is set: options come before the "
              "operands)\nTry 'vpry --help'.\n");
    // The same arguments with the variable removed again: whatever else the run reports, the hint
    // must be gone.
    EXPECT_EQ(RunVpry({"extract", "a.dat", "-C", "out"}).err.find("POSIXLY"), std::string::npos);
#endif
}

TEST(VpryConventions, DoubleDashAndAttachedValues)
{
    TempDir dir;
    // The positions step by 44: folder R at 0 points to its contents at 88, where file F of 1 byte
    // has its data at 200. The list output below shows the same 1 and 200.
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "F", 1, 200).End(132).Bytes(200, "x").WriteTo(dir / "-a.dat");
    // The archive has to be named without its directory; only then does the argument begin with a
    // dash and need the "--" before it.
    fs::current_path(dir.path());
    EXPECT_EQ(RunVpry({"list", "--", "-a.dat"}).out, "1\t200\t\\R\tF\n");
    EXPECT_EQ(RunVpry({"tree", "--json", "--", "-a.dat"}).out, "{\"path\":[],\"name\":\"R\"}\n");

    fs::create_directories("out1");
    fs::create_directories("out2");
    // Extracting a folder recreates it under the target, giving out1/R/F, while --file puts the
    // file straight into the target, giving out2/F.
    EXPECT_EQ(RunVpry({"extract", "--directory=out1", "--folder=R", "--", "-a.dat"}).status, 0);
    EXPECT_EQ(RunVpry({"extract", "-Cout2", "--file=F", "--", "-a.dat"}).status, 0);
    EXPECT_TRUE(fs::exists("out1/R/F"));
    EXPECT_TRUE(fs::exists("out2/F"));

    fs::create_directories("src/-R");
    const Result pack = RunVpry({"pack", "--output=new.dat", "--", "src/-R"});
    EXPECT_EQ(pack.status, 0) << pack.err;
    // The packed folder is named after the last part of its path, so src does not appear in the
    // archive.
    EXPECT_EQ(RunVpry({"tree", "new.dat"}).out, "\\-R\n");
}

TEST(VpryConventions, UsageErrorsNameTheProblem)
{
    // Some rows depend on how options are matched. A shortened --js is reported under its full
    // name, --fol can only be --folder, but --f fits both --folder and --file. -C and --directory
    // are one option, so using both counts as giving it twice.
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"list", "--bogus", "a"}, "vpry: list: unknown option --bogus"},
        {{"list", "--json=yes", "a"}, "vpry: list: --json takes no value"},
        {{"list", "--js=yes", "a"}, "vpry: list: --json takes no value"},
        {{"tree"}, "vpry: tree: expects exactly one ARCHIVE"},
        {{"tree", "a", "b"}, "vpry: tree: expects exactly one ARCHIVE"},
        {{"extract", "a"}, "vpry: extract: needs -C TARGET"},
        {{"extract", "a", "-C"}, "vpry: extract: -C needs a value"},
        {{"extract", "a", "--directory"}, "vpry: extract: --directory needs a value"},
        {{"extract", "a", "--fol"}, "vpry: extract: --folder needs a value"},
        {{"extract", "a", "-C", "x", "--directory=y"}, "vpry: extract: -C given twice"},
        {{"extract", "a", "--f=x"}, "vpry: extract: ambiguous option --f (could be --folder, --file)"},
        {{"pack", "src"}, "vpry: pack: needs -o ARCHIVE"},
        {{"pack", "-x", "src"}, "vpry: pack: unknown option -x"},
        {{"cat", "a"}, "vpry: cat: expects an ARCHIVE and at least one PATH"},
        {{}, "vpry: no command given"},
        {{"frobnicate", "a"}, "vpry: unknown command 'frobnicate'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const Result result = RunVpry(c.args);
        // Status 2 stands for wrong usage; a command that was understood but failed returns 1, as
        // in the next test.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, std::string(c.problem) + "\nTry 'vpry --help'.\n");
    }
}

TEST(VpryConventions, AMissingTargetIsSaidAsSuch)
{
    TempDir dir;
    // A valid archive with an empty folder R, so the target is the only thing that can fail.
    ArchiveBuilder().Folder(0, "R", 88).End(44).End(88).WriteTo(dir / "a.dat");
    WriteFileBytes(dir / "file", "x");
    const Result missing = RunVpry({"extract", dir / "a.dat", "-C", dir / "missing"});
    EXPECT_EQ(missing.status, 1);
    // The slash binds tighter than the plus, so the path is put together first and then joined to
    // the text.
    EXPECT_EQ(missing.err, "vpry: " + dir / "missing" + ": No such file or directory\n");
    const Result notFolder = RunVpry({"extract", dir / "a.dat", "-C", dir / "file"});
    EXPECT_EQ(notFolder.status, 1);
    EXPECT_EQ(notFolder.err, "vpry: " + dir / "file" + ": Not a directory\n");
    // The failed run must not have created the target folder itself.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(VpryConventions, LongOptionsTakeUniquePrefixes)
{
    TempDir dir;
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "F", 1, 200).End(132).Bytes(200, "x").WriteTo(dir / "a.dat");
    fs::create_directories(dir / "out");
    // --fold is already unique because --file differs from it at the second letter.
    const Result extract = RunVpry({"extract", "--dir=" + dir / "out", "--fold=R", dir / "a.dat"});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_TRUE(fs::exists(dir / "out/R/F"));
    EXPECT_EQ(RunVpry({"tree", "--js", dir / "a.dat"}).out, "{\"path\":[],\"name\":\"R\"}\n");
    // Help also works as a prefix and after the operand.
    EXPECT_EQ(RunVpry({"list", dir / "a.dat", "--he"}).out.rfind("Usage: vpry list", 0), 0u);
}

}  // namespace
