// Any bytes: the load walk ends without a crash, reads no byte as part of two
// records, and the model and report it leaves keep their invariants.
#include <cstdlib>

#include "ArchiveFile.h"
#include "ExtractionPlan.h"
#include "FuzzArchiveFile.h"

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
    // No byte is read twice: never more records than the file holds.
    const LoadReport& report = archive.GetLoadReport();
    if (records > size / 44 || report.validRecords + report.unknownRecords.count > size / 44)
        std::abort();
    if (!report.opened || (report.ReadWhole() && report.NotAnArchive()))
        std::abort();  // a walk that met no damage has read its top-level end record
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (!entry.GetPath().empty() && entry.GetPath()[0] != '\\')
            std::abort();
        IsEntryInFolder(entry, "A");
    }
    return 0;
}
