// Writes a large archive (and, on request, a tar file holding the same tree)
// for the benchmarks. Nothing is kept in memory but one folder's names.
//
//   make_bench_archive --files N --folders F [--big-folder K] [--size BYTES]
//                      [--siblings] --archive OUT [--tar OUT]
//   make_bench_archive --deep-leaves K --archive OUT
//
// The tree: root BENCH, under it groups G000.., under each group leaf folders
// F00000..; the N files are spread evenly over the F leaf folders. With
// --big-folder, one more folder BIG under the root holds K files of its own.
// With --siblings, the F leaf folders lie directly under the root, named with
// 32 bytes that share a 27-byte prefix (the case a pairwise folder test
// takes minutes for). With --changed-every M, every M-th file's first byte
// is 'x' (a second archive that differs from the first in 1/M of its files);
// with --text, the files hold lines of English text instead of a number and
// zeros.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFormat.h"

namespace {

struct Folder {
    std::string name;
    std::string tarPath;
    std::vector<Folder> subFolders;
    std::uint64_t files = 0;
    std::uint64_t firstFile = 0;  // global number of its first file
    std::uint64_t listing = 0;    // position of its listing
};

std::string FileName(std::uint64_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, "f%07llu.dat", static_cast<unsigned long long>(number));
    return name;
}

void Put(std::FILE* out, const ArchiveFormat::Record& record)
{
    unsigned char bytes[ArchiveFormat::kRecordSize];
    ArchiveFormat::EncodeRecord(record, bytes);
    std::fwrite(bytes, sizeof bytes, 1, out);
}

void TarHeader(std::FILE* tar, const std::string& path, char type, std::uint64_t size)
{
    unsigned char header[512] = {};
    std::string name = path, prefix;
    if (name.size() > 99) {
        const auto cut = name.rfind('/', 154);
        prefix = name.substr(0, cut);
        name = name.substr(cut + 1);
    }
    std::memcpy(header, name.data(), name.size());
    std::snprintf(reinterpret_cast<char*>(header + 100), 8, "%07o", type == '5' ? 0755 : 0644);
    std::snprintf(reinterpret_cast<char*>(header + 108), 8, "%07o", 0);
    std::snprintf(reinterpret_cast<char*>(header + 116), 8, "%07o", 0);
    std::snprintf(reinterpret_cast<char*>(header + 124), 12, "%011llo", static_cast<unsigned long long>(size));
    std::snprintf(reinterpret_cast<char*>(header + 136), 12, "%011o", 1700000000);
    header[156] = static_cast<unsigned char>(type);
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    std::memcpy(header + 345, prefix.data(), prefix.size());
    std::memset(header + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : header)
        sum += c;
    std::snprintf(reinterpret_cast<char*>(header + 148), 8, "%06o", sum);
    header[155] = ' ';
    std::fwrite(header, sizeof header, 1, tar);
}

std::uint64_t Arg(int argc, char** argv, const char* flag, std::uint64_t fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::strtoull(argv[i + 1], nullptr, 10);
    return fallback;
}

const char* StringArg(int argc, char** argv, const char* flag)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return argv[i + 1];
    return nullptr;
}

// A chain of 9 folders, the last holding K leaf folders of one empty file
// each; every name has 32 bytes. Its model is all folders and long names.
int WriteDeepLeaves(const char* archivePath, std::uint64_t leaves)
{
    constexpr std::uint64_t kChain = 9;
    constexpr std::uint64_t kRecord = ArchiveFormat::kRecordSize;
    auto longName = [](const char* prefix, std::uint64_t number) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%07llu", prefix, static_cast<unsigned long long>(number));
        std::string text(name);
        text.resize(ArchiveFormat::kNameSize, 'x');
        return text;
    };
    // Top-level listing, then each chain folder's listing, then the last
    // chain folder's listing of leaves, then one listing per leaf.
    const std::uint64_t leafFolders = 2 * kRecord + (kChain - 1) * 2 * kRecord;
    const std::uint64_t leafListings = leafFolders + (leaves + 1) * kRecord;
    if (leafListings + leaves * 2 * kRecord >= ArchiveFormat::kPositionLimit)
        return 1;
    std::FILE* out = std::fopen(archivePath, "wb");
    if (!out)
        return 1;
    std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
    for (std::uint64_t level = 1; level <= kChain; ++level) {
        const std::uint64_t listing = level == kChain ? leafFolders : 2 * kRecord * level;
        Put(out, {longName("CHAIN", level), ArchiveFormat::kFolder, 0, static_cast<std::uint32_t>(listing)});
        Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    }
    for (std::uint64_t leaf = 0; leaf < leaves; ++leaf)
        Put(out, {longName("LEAF", leaf), ArchiveFormat::kFolder, 0,
                  static_cast<std::uint32_t>(leafListings + leaf * 2 * kRecord)});
    Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    for (std::uint64_t leaf = 0; leaf < leaves; ++leaf) {
        Put(out, {longName("FILE", leaf), ArchiveFormat::kFile, 0, 0});
        Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// A damaged archive whose folders' listings overlap: the root's listing
// holds N folder records, and the i-th folder's listing starts at the i-th
// record of one run of N file records. Read naively, that is N * N / 2
// entries from a file of about 88 * N bytes.
int WriteOverlapping(const char* archivePath, std::uint64_t folders)
{
    constexpr std::uint64_t kRecord = ArchiveFormat::kRecordSize;
    const std::uint64_t listing = 2 * kRecord;
    const std::uint64_t run = listing + (folders + 1) * kRecord;
    if (run + (folders + 1) * kRecord >= ArchiveFormat::kPositionLimit)
        return 1;
    std::FILE* out = std::fopen(archivePath, "wb");
    if (!out)
        return 1;
    Put(out, {"ROOT", ArchiveFormat::kFolder, 0, static_cast<std::uint32_t>(listing)});
    Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    for (std::uint64_t i = 0; i < folders; ++i)
        Put(out, {"F" + std::to_string(i), ArchiveFormat::kFolder, 0, static_cast<std::uint32_t>(run + i * kRecord)});
    Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    for (std::uint64_t i = 0; i < folders; ++i)
        Put(out, {"FILE" + std::to_string(i), ArchiveFormat::kFile, 0, 0});
    Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::uint64_t files = Arg(argc, argv, "--files", 0);
    const std::uint64_t leaves = Arg(argc, argv, "--folders", 1);
    const std::uint64_t big = Arg(argc, argv, "--big-folder", 0);
    const std::uint64_t size = Arg(argc, argv, "--size", 64);
    const char* archivePath = StringArg(argc, argv, "--archive");
    const char* tarPath = StringArg(argc, argv, "--tar");
    if (const std::uint64_t deepLeaves = Arg(argc, argv, "--deep-leaves", 0); deepLeaves && archivePath)
        return WriteDeepLeaves(archivePath, deepLeaves);
    if (const std::uint64_t overlapping = Arg(argc, argv, "--overlapping", 0); overlapping && archivePath)
        return WriteOverlapping(archivePath, overlapping);
    bool siblings = false;
    for (int i = 1; i < argc; ++i)
        siblings = siblings || std::strcmp(argv[i], "--siblings") == 0;
    if (!archivePath || leaves == 0) {
        std::fprintf(stderr,
                     "usage: make_bench_archive --files N --folders F [--big-folder K] [--size B] "
                     "[--siblings] --archive OUT [--tar OUT]\n"
                     "       make_bench_archive --deep-leaves K --archive OUT\n"
                     "       make_bench_archive --overlapping N --archive OUT\n");
        return 2;
    }

    // Shape the tree and number the files in reading order.
    Folder root{"BENCH", "BENCH", {}, 0, 0, 0};
    const std::uint64_t perGroup = 100;
    std::uint64_t fileNumber = 0;
    for (std::uint64_t leaf = 0; leaf < leaves && siblings; ++leaf) {
        char name[48];
        std::snprintf(name, sizeof name, "SIBLING-FOLDER-WITH-PREFIX-%05llu", static_cast<unsigned long long>(leaf));
        const std::uint64_t count = files / leaves + (leaf < files % leaves ? 1 : 0);
        root.subFolders.push_back({name, root.tarPath + "/" + name, {}, count, 0, 0});
    }
    for (std::uint64_t leaf = 0; leaf < leaves && !siblings; ++leaf) {
        if (leaf % perGroup == 0) {
            char name[48];
            std::snprintf(name, sizeof name, "G%03llu", static_cast<unsigned long long>(leaf / perGroup));
            root.subFolders.push_back({name, root.tarPath + "/" + name, {}, 0, 0, 0});
        }
        Folder& group = root.subFolders.back();
        char name[48];
        std::snprintf(name, sizeof name, "F%05llu", static_cast<unsigned long long>(leaf));
        const std::uint64_t count = files / leaves + (leaf < files % leaves ? 1 : 0);
        group.subFolders.push_back({name, group.tarPath + "/" + name, {}, count, 0, 0});
    }
    if (big)
        root.subFolders.push_back({"BIG", "BENCH/BIG", {}, big, 0, 0});

    // Listings first, in reading order; then every file's data.
    std::uint64_t position = 2 * ArchiveFormat::kRecordSize;
    std::vector<Folder*> order;
    std::vector<Folder*> stack = {&root};
    while (!stack.empty()) {
        Folder* folder = stack.back();
        stack.pop_back();
        order.push_back(folder);
        folder->listing = position;
        position += (folder->files + folder->subFolders.size() + 1) * ArchiveFormat::kRecordSize;
        for (auto it = folder->subFolders.rbegin(); it != folder->subFolders.rend(); ++it)
            stack.push_back(&*it);
    }
    // Files are numbered in reading order: a folder's files come before its
    // sub-folders' files in its listing.
    for (Folder* folder : order) {
        folder->firstFile = fileNumber;
        fileNumber += folder->files;
    }
    const std::uint64_t dataStart = position;
    const std::uint64_t total = dataStart + fileNumber * size;
    if (total >= ArchiveFormat::kPositionLimit) {
        std::fprintf(stderr, "archive would reach 2^31 bytes\n");
        return 1;
    }

    std::FILE* out = std::fopen(archivePath, "wb");
    if (!out)
        return 1;
    std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
    Put(out, {root.name, ArchiveFormat::kFolder, 0, static_cast<std::uint32_t>(root.listing)});
    Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    for (Folder* folder : order) {
        for (std::uint64_t i = 0; i < folder->files; ++i) {
            const std::uint64_t n = folder->firstFile + i;
            Put(out, {FileName(n), ArchiveFormat::kFile, static_cast<std::uint32_t>(size),
                      static_cast<std::uint32_t>(dataStart + n * size)});
        }
        for (const Folder& sub : folder->subFolders)
            Put(out, {sub.name, ArchiveFormat::kFolder, 0, static_cast<std::uint32_t>(sub.listing)});
        Put(out, {"", ArchiveFormat::kEnd, 0, 0});
    }
    const std::uint64_t changedEvery = Arg(argc, argv, "--changed-every", 0);
    bool text = false;
    for (int i = 1; i < argc; ++i)
        text = text || std::strcmp(argv[i], "--text") == 0;
    static const char kLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 times.\r\n";
    std::string data(size, '\0');
    for (std::uint64_t n = 0; n < fileNumber; ++n) {
        if (text) {
            for (std::size_t i = 0; i < data.size(); ++i)
                data[i] = kLine[(i + n) % (sizeof kLine - 1)];
        } else {
            std::fill(data.begin(), data.end(), '\0');
            std::snprintf(data.data(), data.size(), "%llu", static_cast<unsigned long long>(n));
        }
        if (changedEvery && n % changedEvery == 0 && !data.empty())
            data[0] = 'x';
        std::fwrite(data.data(), 1, data.size(), out);
    }
    if (std::fclose(out) != 0)
        return 1;

    if (tarPath) {
        std::FILE* tar = std::fopen(tarPath, "wb");
        if (!tar)
            return 1;
        std::setvbuf(tar, nullptr, _IOFBF, 1 << 20);
        const std::string padding(512, '\0');
        for (Folder* folder : order) {
            TarHeader(tar, folder->tarPath + "/", '5', 0);
            for (std::uint64_t i = 0; i < folder->files; ++i) {
                const std::uint64_t n = folder->firstFile + i;
                TarHeader(tar, folder->tarPath + "/" + FileName(n), '0', size);
                std::fill(data.begin(), data.end(), '\0');
                std::snprintf(data.data(), data.size(), "%llu", static_cast<unsigned long long>(n));
                std::fwrite(data.data(), 1, data.size(), tar);
                std::fwrite(padding.data(), 1, (512 - size % 512) % 512, tar);
            }
        }
        std::fwrite(padding.data(), 1, 512, tar);
        std::fwrite(padding.data(), 1, 512, tar);
        if (std::fclose(tar) != 0)
            return 1;
    }
    return 0;
}
