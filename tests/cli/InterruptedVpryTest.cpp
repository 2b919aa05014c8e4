// The real vpry program stopped from outside: a file-size limit with SIGXFSZ
// at its default, Ctrl+C, and SIGKILL, during extract, pack and delete (a
// changed archive saved as a new one). Whatever
// the moment, no file is incomplete under its final name and no temporary
// is left.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "DiskTree.h"
#include "TestSupport.h"

#ifdef _WIN32

namespace {

constexpr const char* kLacking = "Windows has no fork, no such signals and no file size limits";

TEST(InterruptedVpry, SizeLimitIsAWriteFailureWithItsMessage)
{
    GTEST_SKIP() << kLacking;
}

TEST(InterruptedVpry, CtrlCCancelsWithWholeFilesAndSigkillLeavesNoPart)
{
    GTEST_SKIP() << kLacking;
}

}  // namespace

#else

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// vpry with `args`, its standard error into `errFile`, files limited to
// `sizeLimit` bytes (0: no limit). Signals at their defaults, as a shell
// starts a program.
pid_t StartVpry(const std::vector<std::string>& args, const std::string& errFile, rlim_t sizeLimit = 0)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    std::signal(SIGXFSZ, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (sizeLimit) {
        const rlimit limit{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    std::vector<char*> argv = {const_cast<char*>(VPRY_BINARY)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(VPRY_BINARY, argv.data());
    ::_exit(127);
}

int Wait(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Waits until `path` exists (the extraction has started), at most 10 s.
void WaitFor(const std::string& path)
{
    for (int i = 0; i < 10000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits until process `pid` has a file open in `folder` (an archive being
// written, named or not), at most 10 s.
void WaitForFileOpenIn(pid_t pid, const std::string& folder)
{
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (int i = 0; i < 10000; ++i) {
        std::error_code error;
        for (const auto& item : fs::directory_iterator(descriptors, error)) {
            const std::string target = fs::read_symlink(item.path(), error).string();
            if (!error && target.rfind(folder + "/", 0) == 0)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// R holds BIG (96 MiB, sparse, its offset written every 4 KiB) and SMALL.
constexpr std::uint32_t kBig = 96u << 20;
constexpr std::uint32_t kData = 4096;

void WriteArchive(const std::string& path)
{
    ArchiveBuilder builder;
    builder.Folder(0, "R", 88).End(44).File(88, "BIG", kBig, kData).File(132, "SMALL", 5, kData).End(176);
    for (std::uint32_t mark = 0; mark < kBig; mark += 4096)
        builder.Bytes(kData + mark, std::to_string(mark));
    builder.WriteTo(path);
    fs::resize_file(path, kData + kBig);
}

// Every file under `target` is whole: BIG has all its bytes, SMALL its five.
void ExpectWholeFilesOnly(const std::string& archive, const std::string& target)
{
    const std::string block = ReadFileBytes(archive).substr(kData);
    const DiskTree tree = ReadDiskTree(target);
    for (const auto& file : tree.files) {
        if (file.first == "R/BIG")
            EXPECT_TRUE(file.second == block) << "BIG has " << file.second.size() << " bytes";
        else
            EXPECT_EQ(file, (std::pair<const std::string, std::string>("R/SMALL", block.substr(0, 5))));
    }
}

TEST(InterruptedVpry, SizeLimitIsAWriteFailureWithItsMessage)
{
    TempDir dir;
    WriteArchive(dir / "a.dat");
    fs::create_directory(dir / "out");
    const int status = Wait(StartVpry({"extract", dir / "a.dat", "-C", dir / "out"}, dir / "err", 50000));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFileBytes(dir / "err"), "vpry: Could not write file R/BIG: File too large\n");
    DiskTree expected;
    expected.directories = {"R"};
    expected.files = {{"R/SMALL", ReadFileBytes(dir / "a.dat").substr(kData, 5)}};
    EXPECT_EQ(ReadDiskTree(dir / "out"), expected);

    // pack under the same limit: a message, and no archive or temporary.
    fs::create_directories(dir / "src/R");
    WriteFileBytes(dir / "src/R/F", std::string(60000, 'f'));
    fs::create_directory(dir / "packed");
    const int packed = Wait(StartVpry({"pack", dir / "src/R", "-o", dir / "packed/p.dat"}, dir / "err", 50000));
    ASSERT_TRUE(WIFEXITED(packed)) << "killed by signal " << WTERMSIG(packed);
    EXPECT_EQ(WEXITSTATUS(packed), 1);
    EXPECT_TRUE(fs::is_empty(dir / "packed"));

    // A changed archive saved under the same limit: the same.
    const int saved =
        Wait(StartVpry({"delete", dir / "a.dat", "-o", dir / "packed/d.dat", "R/SMALL"}, dir / "err", 50000));
    ASSERT_TRUE(WIFEXITED(saved)) << "killed by signal " << WTERMSIG(saved);
    EXPECT_EQ(WEXITSTATUS(saved), 1);
    EXPECT_EQ(ReadFileBytes(dir / "err"), "vpry: Could not write the archive: File too large\n");
    EXPECT_TRUE(fs::is_empty(dir / "packed"));
}

TEST(InterruptedVpry, CtrlCCancelsWithWholeFilesAndSigkillLeavesNoPart)
{
    TempDir dir;
    WriteArchive(dir / "a.dat");
    for (const int signal : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        const pid_t pid = StartVpry({"extract", dir / "a.dat", "-C", dir / "out"}, dir / "err");
        WaitFor(dir / "out/R");  // BIG is being copied now, or soon
        ::kill(pid, signal);
        const int status = Wait(pid);
        ExpectWholeFilesOnly(dir / "a.dat", dir / "out");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            continue;  // on a quick machine it can finish before the signal comes
        if (signal == SIGINT) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 130);
            EXPECT_EQ(ReadFileBytes(dir / "err"),
                      "vpry: Extraction cancelled: the files written are whole, the rest was not extracted.\n");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status));
        }
    }

    fs::create_directories(dir / "src/R");
    fs::copy_file(dir / "a.dat", dir / "src/R/a.dat");
    fs::create_directory(dir / "packed");
    // pack and delete: interrupted, they leave no file in the archive's folder.
    for (const int signal : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        const pid_t pid = StartVpry({"pack", dir / "src/R", "-o", dir / "packed/p.dat"}, dir / "err");
        WaitForFileOpenIn(pid, dir / "packed");  // the archive is being written now, or was
        ::kill(pid, signal);
        const int status = Wait(pid);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            // It finished before the signal came: the archive is whole, and
            // the only file there.
            {
                const CArchiveFile packed(dir / "packed/p.dat");
                EXPECT_TRUE(packed.GetLoadReport().ReadWhole());
                ASSERT_EQ(packed.GetEntries().size(), 1u);
                EXPECT_EQ(packed.GetEntries()[0].GetName(), "a.dat");
                EXPECT_EQ(packed.GetEntries()[0].GetSize(), fs::file_size(dir / "a.dat"));
            }
            fs::remove(dir / "packed/p.dat");
        } else {
            // Ended by the signal (or, for Ctrl+C, with its status).
            EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
                        (signal == SIGINT && WIFEXITED(status) && WEXITSTATUS(status) == 130));
        }
        EXPECT_TRUE(fs::is_empty(dir / "packed"));
        // A change set's save, cut short the same way, leaves nothing either.
        const pid_t edit = StartVpry({"delete", dir / "a.dat", "-o", dir / "packed/p.dat", "R/SMALL"}, dir / "err");
        WaitForFileOpenIn(edit, dir / "packed");
        ::kill(edit, signal);
        const int editStatus = Wait(edit);
        if (WIFEXITED(editStatus) && WEXITSTATUS(editStatus) == 0)
            fs::remove(dir / "packed/p.dat");  // it had finished: the archive was whole
        EXPECT_TRUE(fs::is_empty(dir / "packed"));
    }
}

}  // namespace

#endif
