#pragma once
// Valid archives described as a tree of files and folders, for tests about
// what an archive holds rather than where its records lie (ArchiveBuilder
// places records and bytes by hand).
#include <string>
#include <vector>

// A file (with its bytes) or a folder (with its children) of a test archive.
struct ArchiveNode {
    std::string name;  // Windows-1252 bytes
    bool folder = false;
    std::string data;
    std::vector<ArchiveNode> children;
};

inline ArchiveNode FileNode(std::string name, std::string data = "")
{
    return {std::move(name), false, std::move(data), {}};
}
inline ArchiveNode FolderNode(std::string name, std::vector<ArchiveNode> children)
{
    return {std::move(name), true, {}, std::move(children)};
}

// The bytes of a valid archive whose top-level listing holds `top`: every
// listing in the order it is reached, side by side, then the file data.
std::string BuildArchiveBytes(const std::vector<ArchiveNode>& top);
