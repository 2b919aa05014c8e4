#pragma once
// Valid archives with random trees and random layouts: listings and file data
// in shuffled order with gaps, files and folders interleaved, repeated names,
// Windows-1252 names, noise in the fields a reader must ignore. Each comes
// with what reading it must give.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct ExpectedEntry {
    std::string path;  // Windows-1252, as \A\B
    std::string name;
    std::uint32_t size;
    std::uint32_t offset;
    std::string data;
};

struct RandomArchive {
    std::string bytes;
    std::vector<ExpectedEntry> entries;     // in reading order
    std::vector<std::string> folderPaths;   // depth first, a folder before its sub-folders
};

struct RandomArchiveOptions {
    int maxFolders = 12;
    int maxFilesPerFolder = 5;
    int maxDepth = 10;
    int maxFileSize = 300;
    bool topLevelFiles = true;  // files in the top-level listing beside the root
};

RandomArchive MakeRandomArchive(std::mt19937& rng, const RandomArchiveOptions& options = {});
