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
    // The preview's decoders: a PCX (2 x 1, 8 bits, a run and the palette
    // after the pixels), TGAs (24 bits bottom up; run-length, colour-mapped,
    // top down) and a WAV (8-bit mono).
    std::string pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[8] = 1, pcx[65] = 1, pcx[66] = 2;
    pcx += std::string("\xC2\x01", 2) + '\x0C' + std::string(768, '\x40');
    write(pcx);
    write(
        std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x18\0"
                    "abcdef",
                    24));
    write(
        std::string("\0\0\x0A\0\0\0\0\0\0\0\0\0\3\0\2\0\x20\x28"
                    "\x85"
                    "abcd",
                    23));
    write(
        std::string("\0\1\x09\0\0\2\0\x18\0\0\0\0\2\0\2\0\x08\x20"
                    "abcdef"
                    "\x83\1",
                    26));
    write(
        std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1F\0\0\x40\x1F\0\0\1\0\x08\0"
                    "data\4\0\0\0\x80\x90\x70\x80",
                    48));
    std::mt19937 rng(1);
    for (int i = 0; i < 40; ++i)
        write(MakeRandomArchive(rng).bytes);
    return 0;
}
