// vpry list and vpry tree: the command-line face of the load walk.
#include <functional>

#include "ArchiveFile.h"
#include "TextEncoding.h"
#include "Vpry.h"

namespace vpry {
namespace {

int WithArchive(const char* command, const std::vector<std::string>& args, std::ostream& err,
                const std::function<void(const CArchiveFile&)>& body)
{
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << "vpry " << command << ": expects exactly one ARCHIVE\n\n" << UsageText();
        return kExitUsage;
    }
    const CArchiveFile archive(args[0]);
    if (!archive.m_bOpen)
        return kExitFailed;
    body(archive);
    return kExitOk;
}

void PrintFolders(const CArchiveFolder& folder, const std::string& parentPath, std::ostream& out)
{
    const std::string path = parentPath + '\\' + folder.GetName();
    out << Cp1252ToUtf8(path) << '\n';
    for (const CArchiveFolder* sub : folder.m_subFolders)
        PrintFolders(*sub, path, out);
}

}  // namespace

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return WithArchive("list", args, err, [&out](const CArchiveFile& archive) {
        for (const CArchiveEntry& entry : archive.m_entries) {
            out << entry.GetSize() << '\t' << entry.GetOffset() << '\t' << Cp1252ToUtf8(entry.GetPath()) << '\t'
                << Cp1252ToUtf8(entry.GetName()) << '\n';
        }
    });
}

int Tree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return WithArchive("tree", args, err, [&out](const CArchiveFile& archive) {
        if (const CArchiveFolder* root = archive.GetRootFolder())
            PrintFolders(*root, std::string(), out);
    });
}

}  // namespace vpry
