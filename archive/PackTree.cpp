#include "PackTree.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <unordered_map>

#include "ArchiveFormat.h"
#include "FolderListing.h"
#include "NativeFile.h"
#include "PortableName.h"
#include "TextEncoding.h"

namespace fs = std::filesystem;

namespace {

// C0 controls, DEL, and the bytes that Windows-1252 leaves undefined (they
// stand for C1 controls).
bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
           byte == 0x9D;
}

}  // namespace

bool CheckedArchiveName(const std::string& utf8Name, const fs::path& where, std::string& name, std::string& error)
{
    if (utf8Name.empty()) {
        error = "Name is empty: " + ShownPath(where);
        return false;
    }
    if (!Utf8ToCp1252(utf8Name, name)) {
        error = "Name cannot be written in Windows-1252: " + ShownPath(where);
        return false;
    }
    if (name.size() > ArchiveFormat::kNameSize) {
        error = "Name longer than 32 bytes in Windows-1252: " + ShownPath(where);
        return false;
    }
    // A tab or a newline would break every one-line-per-name listing, and
    // an escape sequence would reach terminals.
    if (std::any_of(name.begin(), name.end(), IsControlByte)) {
        error = "Name holds a control character: " + ShownPath(where);
        return false;
    }
    // The archive joins folder names with backslashes, and a colon would
    // read as a drive on extraction: neither can come back out as written.
    if (name.find('\\') != std::string::npos) {
        error = "Name holds a backslash: " + ShownPath(where);
        return false;
    }
    if (name.find(':') != std::string::npos) {
        error = "Name holds a colon: " + ShownPath(where);
        return false;
    }
    // A device name, a trailing dot or space, or a character Windows
    // refuses: the archive would not extract there as written.
    if (!IsPortableName(name)) {
        error = "Name Windows cannot hold: " + ShownPath(where);
        return false;
    }
    return true;
}

// `name` (Windows-1252) with its letters in lower case, as Windows compares
// names: the ASCII letters and the accented ones of the code page.
std::string FoldedCase(std::string name)
{
    return Cp1252Lower(name);
}

namespace {

// Two items of one folder whose names differ only in case: the archive's
// lookups ignore case, and Windows cannot hold both.
bool NamesApartInCase(const std::vector<PackItem>& items, std::string& error)
{
    std::unordered_map<std::string, const PackItem*> seen;
    for (const PackItem& item : items) {
        const auto [it, added] = seen.emplace(Cp1252Lower(item.name), &item);
        if (!added) {
            error = "Names that differ only in case: " + ShownPath(it->second->source) + ", " + ShownPath(item.source);
            return false;
        }
    }
    return true;
}

bool ScanFolder(PackItem& folder, std::size_t level, std::string& error)
{
    std::vector<FolderChild> children;
    if (!ListFolder(folder.source, children, error))
        return false;
    std::sort(children.begin(), children.end(), [](const FolderChild& a, const FolderChild& b) {
        return a.path.filename().u8string() < b.path.filename().u8string();
    });

    for (const FolderChild& child : children) {
        PackItem item;
        item.source = child.path;
        if (!CheckedArchiveName(child.path.filename().u8string(), child.path, item.name, error))
            return false;
        if (child.kind == FolderChild::Kind::Link) {
            error = "Symbolic link: " + ShownPath(child.path);
            return false;
        }
        if (child.kind == FolderChild::Kind::Folder) {
            if (level + 1 > ArchiveFormat::kMaxDepth) {
                error = "Folders nested deeper than 10 levels: " + ShownPath(child.path);
                return false;
            }
            item.isFolder = true;
            if (!ScanFolder(item, level + 1, error))
                return false;
        } else if (child.kind == FolderChild::Kind::File) {
            item.size = child.size;
            item.device = child.device;
            item.inode = child.inode;
        } else {
            error = "Not a regular file or folder: " + ShownPath(child.path);
            return false;
        }
        folder.items.push_back(std::move(item));
    }
    return NamesApartInCase(folder.items, error);
}

}  // namespace

bool ScanPackTree(const std::string& sourceDir, PackItem& root, std::string& error)
{
    std::error_code failure;
    root = PackItem();
    root.source = NativePath(sourceDir);
    root.isFolder = true;
    if (!fs::is_directory(root.source, failure)) {
        error = "Not a folder: " + ShownPath(root.source);
        return false;
    }
    // The folder's own name, also for "." or a path that ends in a separator.
    fs::path absolute = fs::absolute(root.source, failure).lexically_normal();
    if (!absolute.has_filename())
        absolute = absolute.parent_path();
    if (!CheckedArchiveName(absolute.filename().u8string(), root.source, root.name, error))
        return false;
    root.source = ScanPath(root.source);
    return ScanFolder(root, 1, error);
}
