// Any bytes: extracting the root folder's tree into a scratch folder writes
// nothing outside it, ends, and leaves the current directory where it was.
#include <cstdlib>
#include <filesystem>

#include "ArchiveFile.h"
#include "Directories.h"
#include "Extraction.h"
#include "FuzzArchiveFile.h"
#include "Message.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetMessageBoxHandler([](const std::string&, MessageIcon) {}), true);
    (void)quiet;
    static const fs::path base = fs::path(ScratchBase()) / ("vaultpry-fuzz-x-" + std::to_string(getpid()));
    static const fs::path target = base / "target";
    fs::remove_all(base);
    fs::create_directories(target);

    const std::string path = WriteFuzzArchive(data, size);
    CArchiveFile archive(path);
    std::string before;
    if (!SaveCurrentDirectory(before) || !EnterDirectory(target.string()))
        std::abort();
    if (const CArchiveFolder* root = archive.GetRootFolder())
        ExtractFolderTree(archive, root->GetName(), "Could not create directory ");
    for (const CArchiveEntry& entry : archive.GetEntries())
        archive.ExtractFileByName(entry.GetName());
    std::string after;
    if (!SaveCurrentDirectory(after) || after != target.string())
        std::abort();  // the extraction must come back to where it started
    if (!EnterDirectory(before))
        std::abort();
    // Nothing may appear beside the target folder.
    for (const auto& item : fs::directory_iterator(base)) {
        if (item.path() != target)
            std::abort();
    }
    fs::remove_all(base);
    return 0;
}
