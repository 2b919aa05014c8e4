#pragma once
// The process's current directory, as the extraction engine and the Extract
// commands move it. Paths are native (UTF-8 on Linux).
#include <string>

// The whole current directory, however long; false when it cannot be read.
bool SaveCurrentDirectory(std::string& directory);

// Makes `path` (full or relative) the current directory; false on failure.
bool EnterDirectory(const std::string& path);

// Creates the directory `name` relative to the current directory; false on
// failure, also when it exists already.
bool MakeDirectory(const std::string& name);

// A place to come back to. Save() remembers the current directory both as an
// open handle and as its path text; Return() goes back through the handle, so
// it works at any depth (paths longer than the system's path limit included)
// and even when a directory on the way was renamed. The path is only for
// messages; when no handle can be opened, Return() falls back to it.
// Holds one file descriptor from Save() until destruction; not copyable.
class SavedDirectory {
public:
    SavedDirectory() = default;
    ~SavedDirectory();
    SavedDirectory(const SavedDirectory&) = delete;
    SavedDirectory& operator=(const SavedDirectory&) = delete;

    // False when the current directory can be reached neither by handle nor
    // by path.
    bool Save();
    // Makes the saved directory current again; false on failure.
    bool Return() const;
    // The saved directory's path, UTF-8 for a message ("." when unknown).
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;        // UTF-8
    std::string m_nativePath;  // empty when unknown
};
