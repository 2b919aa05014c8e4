// Files handed to the desktop: the session folders of Vaultpry processes
// that ended without removing theirs are removed at start, and a file
// xdg-open cannot open is said with xdg-open's reason.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <QLockFile>
#include <QProcess>

#include "DesktopOpener.h"
#include "MessageRecorder.h"
#include "PaneTestSupport.h"
#include "SessionFolder.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A lock file as a process that has ended left it.
void WriteStaleLock(const fs::path& folder)
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    std::ofstream(folder / "session.lock") << pid << "\nVaultpry\n" << QSysInfo::machineHostName().toStdString() << "\n";
}

TEST(SessionFolders, ThoseOfEndedProcessesAreRemovedAndNothingElse)
{
    TempDir dir;
    const fs::path base = dir.path() / "tmp";
    fs::create_directories(base);
    struct Case {
        const char* name;
        bool removed;
    };
    // clang-format off
    const Case cases[] = {
        {"vaultpry-stale1", true},    // its process has ended
        {"vaultpry-alive1", false},   // a running Vaultpry holds it
        {"vaultpry-old001", true},    // never locked, untouched for two days
        {"vaultpry-young1", false},   // never locked, just made: another start at work
        {"vaultpry-link01", false},   // a link, whatever it points at
        {"otherprogram-01", false},   // not ours
    };
    // clang-format on
    for (const Case& c : cases)
        fs::create_directories(base / c.name);
    fs::remove(base / "vaultpry-link01");
    fs::create_directory_symlink(base / "otherprogram-01", base / "vaultpry-link01");
    fs::create_directories(base / "vaultpry-stale1" / "open-abc");
    std::ofstream(base / "vaultpry-stale1" / "open-abc" / "MAP.INI") << "x";
    WriteStaleLock(base / "vaultpry-stale1");
    WriteStaleLock(base / "otherprogram-01");
    QLockFile alive(Q(base / "vaultpry-alive1" / "session.lock"));
    ASSERT_TRUE(alive.tryLock(0));
    fs::last_write_time(base / "vaultpry-old001", fs::file_time_type::clock::now() - std::chrono::hours(48));

    EXPECT_EQ(RemoveStaleSessionFolders(Q(base)), 2);
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(fs::symlink_status(base / c.name)), c.removed) << c.name;
    EXPECT_TRUE(fs::exists(base / "otherprogram-01" / "session.lock"));
}

TEST(DesktopOpener, AFileXdgOpenCannotOpenIsSaidWithItsReason)
{
    TempDir dir;
    fs::create_directories(dir.path() / "bin");
    const fs::path fake = dir.path() / "bin" / "xdg-open";
    std::ofstream(fake) << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    fs::permissions(fake, fs::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString((dir.path() / "bin").string()) + ':' + path);
    MessageRecorder messages;
    const fs::path file = dir.path() / "RULES.INI";
    std::ofstream(file) << "x";

    EXPECT_TRUE(OpenWithDesktop(QUrl::fromLocalFile(Q(file))));
    const bool said = WaitUntil([&] { return !messages.messages().empty(); });
    qputenv("PATH", path);
    ASSERT_TRUE(said);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not open " + file.string() +
                                                            ": xdg-open: no method available for opening '" +
                                                            file.string() + "'"});
}

}  // namespace
