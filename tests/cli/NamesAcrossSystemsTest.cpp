// Names beyond ASCII and names that Windows cannot hold, as vpry packs,
// lists and extracts them: the same archive bytes and the same tree on every
// system, and no write to a device on Windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveBuilder.h"
#include "DiskTree.h"
#include "TestSupport.h"
#include "VpryRun.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// The bytes of a file whose path may pass the 260-character limit. On
// Windows neither the C library nor std::filesystem takes such a path: the
// test reads it through its `\\?\` form with the wide API.
std::string ReadDeepFile(const std::string& utf8Path)
{
#ifdef _WIN32
    const std::wstring path = LR"(\\?\)" + fs::absolute(NativePath(utf8Path)).make_preferred().wstring();
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<cannot open>";
    char buffer[64];
    DWORD got = 0;
    const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    return read ? std::string(buffer, got) : "<cannot read>";
#else
    return ReadFileBytes(utf8Path);
#endif
}

TEST(VpryNames, AccentedNamesGiveTheSameBytesAndTreeEverywhere)
{
    TempDir dir;
    fs::create_directories(NativePath(dir / "src/VAULT/Stra\xC3\x9F" "e"));  // Straße
    WriteFileBytes(dir / "src/VAULT/Stra\xC3\x9F" "e/\xE2\x82\xAC" "uro.dat", "euro");  // €uro.dat
    WriteFileBytes(dir / "src/VAULT/caf\xC3\xA9", "c");                                 // café
    WriteFileBytes(dir / "src/VAULT/\xC5\xA0\xC3\xA1rka.txt", "s");                    // Šárka.txt

    const VpryResult pack = RunVpry({"pack", dir / "src/VAULT", "-o", dir / "\xE2\x82\xAC.dat"});
    ASSERT_EQ(pack.status, 0) << pack.err;
    // Items in byte order of their UTF-8 names, names stored in Windows-1252.
    const std::string expected = ArchiveBuilder()
                                     .Folder(0, "VAULT", 88)
                                     .End(44)
                                     .Folder(88, "Stra\xDF" "e", 264)
                                     .File(132, "caf\xE9", 1, 356)
                                     .File(176, "\x8A\xE1rka.txt", 1, 357)
                                     .End(220)
                                     .File(264, "\x80uro.dat", 4, 352)
                                     .End(308)
                                     .Bytes(352, "eurocs")
                                     .bytes();
    EXPECT_EQ(ReadFileBytes(dir / "\xE2\x82\xAC.dat"), expected);

    const VpryResult list = RunVpry({"list", dir / "\xE2\x82\xAC.dat"});
    EXPECT_EQ(list.out,
              "4\t352\t\\VAULT\\Stra\xC3\x9F" "e\t\xE2\x82\xAC" "uro.dat\n"
              "1\t356\t\\VAULT\tcaf\xC3\xA9\n"
              "1\t357\t\\VAULT\t\xC5\xA0\xC3\xA1rka.txt\n");

    fs::create_directories(NativePath(dir / "Jos\xC3\xA9"));  // José
    const VpryResult extract = RunVpry({"extract", dir / "\xE2\x82\xAC.dat", "-C", dir / "Jos\xC3\xA9"});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(ReadDiskTree(dir / "Jos\xC3\xA9"), ReadDiskTree(dir / "src"));
    const VpryResult one = RunVpry({"extract", dir / "\xE2\x82\xAC.dat", "-C", dir / "Jos\xC3\xA9", "--file",
                                    "\xE2\x82\xAC" "URO.DAT"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(ReadFileBytes(dir / "Jos\xC3\xA9/\xE2\x82\xAC" "uro.dat"), "euro");
}

// Archives from elsewhere may hold such names. Linux holds them as written;
// on Windows they would reach a device or lose their last character, so
// nothing is written for them there.
TEST(VpryNames, NamesWindowsCannotHoldAreUnsafeThereOnly)
{
    TempDir dir;
    const char* files[] = {"NUL", "aux.dat", "trail.", "trail ", "why?", "COM1.txt"};
    ArchiveBuilder builder;
    builder.Folder(0, "R", 88).End(44);
    std::uint32_t at = 88;
    for (const char* name : files) {
        builder.File(at, name, 1, 1000);
        at += 44;
    }
    builder.Folder(at, "CON", at + 88).End(at + 44).File(at + 88, "IN", 1, 1000).End(at + 132).Bytes(1000, "x");
    builder.WriteTo(dir / "a.dat");
    fs::create_directory(NativePath(dir / "out"));

    const VpryResult result = RunVpry({"extract", dir / "a.dat", "-C", dir / "out"});
    DiskTree written;
    written.directories = {"R"};
#ifdef _WIN32
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "vpry: Could not create file R/NUL: a name Windows cannot hold\n"
              "vpry: Could not create file R/aux.dat: a name Windows cannot hold\n"
              "vpry: Could not create file R/trail.: a name Windows cannot hold\n"
              "vpry: Could not create file R/trail : a name Windows cannot hold\n"
              "vpry: Could not create file R/why?: a name Windows cannot hold\n"
              "vpry: Could not create file R/COM1.txt: a name Windows cannot hold\n"
              "vpry: Could not create directory R/CON: a name Windows cannot hold\n");
#else
    EXPECT_EQ(result.status, 0) << result.err;
    written.directories.insert("R/CON");
    for (const char* name : files)
        written.files[std::string("R/") + name] = "x";
    written.files["R/CON/IN"] = "x";
#endif
    EXPECT_EQ(ReadDiskTree(dir / "out"), written);
}

// Ten levels of 32-byte names lie below Windows' 260-character path limit;
// extraction reaches them all the same.
TEST(VpryNames, FoldersBelowThePathLengthLimitAreExtracted)
{
    TempDir dir;
    ArchiveBuilder builder;
    builder.Folder(0, "R", 88).End(44);
    std::uint64_t at = 88;
    std::string path = "R";
    for (int level = 2; level <= 10; ++level) {
        const std::string name = std::string(31, static_cast<char>('A' + level)) + std::to_string(level % 10);
        builder.Folder(at, name, static_cast<std::uint32_t>(at + 88)).End(at + 44);
        at += 88;
        path += "/" + name;
    }
    builder.File(at, "F", 4, static_cast<std::uint32_t>(at + 88)).End(at + 44).Bytes(at + 88, "deep");
    builder.WriteTo(dir / "a.dat");
    fs::create_directory(NativePath(dir / "out"));

    const VpryResult result = RunVpry({"extract", dir / "a.dat", "-C", dir / "out"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadDeepFile(dir / "out/" + path + "/F"), "deep");
}

}  // namespace
