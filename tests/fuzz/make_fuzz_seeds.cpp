// Writes the seed corpus for the fuzz targets into the folder given.
#include <fstream>
#include <random>
#include <string>

#include "ArchiveBuilder.h"
#include "RandomArchive.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string dir = argv[1];
    int count = 0;
    auto write = [&](const std::string& bytes) {
        std::ofstream(dir + "/seed-" + std::to_string(count++), std::ios::binary) << bytes;
    };
    write(ArchiveBuilder().End(0).bytes());
    write(ArchiveBuilder().Folder(0, "DATA", 88).End(44).File(88, "A.TXT", 3, 176).End(132).Bytes(176, "abc").bytes());
    write(ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "S", 220).File(132, "G", 1, 0).End(176)
              .File(220, "F", 2, 0).End(264).bytes());
    write(ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "R", 88).End(132).bytes());
    write(ArchiveBuilder().Record(0, "X", 2, 0, 0).Folder(44, "..", 132).End(88).File(132, "a/b", 1, 0).End(176)
              .bytes());
    std::mt19937 rng(1);
    for (int i = 0; i < 40; ++i)
        write(MakeRandomArchive(rng).bytes);
    return 0;
}
