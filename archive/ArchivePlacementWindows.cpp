#include "ArchivePlacement.h"

#include "ArchiveWriter.h"
#include "NoReplaceRename.h"
#include "WideText.h"

namespace {

// Windows makes no file without a name: the archive is written under a
// temporary name beside it.
std::FILE* CreateUnnamed(const std::string&)
{
    return nullptr;
}

}  // namespace

bool NameUnnamed(std::FILE*, const std::string&, const std::string&, std::string&)
{
    return false;
}

PlacementCalls PlacementCalls::System()
{
    return {CreateUnnamed,
            [](const std::string& from, const std::string& to) { return RenameNoReplace(Widen(from), Widen(to)); },
            nullptr};
}
