// Any bytes: the load walk ends, within the record budget, without a crash,
// and the model it leaves keeps its invariants.
#include <algorithm>
#include <cstdlib>

#include "ArchiveFile.h"
#include "ExtractionPlan.h"
#include "FuzzArchiveFile.h"
#include "Message.h"

namespace {

std::size_t CountFolders(const CArchiveFolder* folder, int depth)
{
    if (depth > 10)
        std::abort();  // deeper than the walk may nest
    std::size_t count = 1;
    for (const CArchiveFolder* sub : folder->m_subFolders) {
        if (sub->m_pParent != folder)
            std::abort();
        count += CountFolders(sub, depth + 1);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetMessageBoxHandler([](const std::string&, MessageIcon) {}), true);
    (void)quiet;
    const std::string path = WriteFuzzArchive(data, size);
    CArchiveFile archive(path);
    if (!archive.IsOpen())
        std::abort();
    std::size_t records = archive.GetEntries().size();
    if (const CArchiveFolder* root = archive.GetRootFolder()) {
        records += CountFolders(root, 1);
        if (root->m_pParent)
            std::abort();
        if (archive.FindFolder(root->NameBytes()) != root)
            std::abort();  // the root comes first in the index
    }
    // Overlapping listings may read records again, up to the walk's bound.
    if (records > std::max<std::size_t>(64 * (size / 44), 16777216))
        std::abort();
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (!entry.GetPath().empty() && entry.GetPath()[0] != '\\')
            std::abort();
        IsEntryInFolder(entry, "A");
    }
    return 0;
}
