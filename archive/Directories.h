#pragma once
// The process's current directory, as the extraction engine and the Extract
// commands move it. Paths are UTF-8.
#include <string>

// The whole current directory, however long; false when it cannot be read.
bool SaveCurrentDirectory(std::string& directory);

// Makes `path` (full or relative) the current directory; false on failure.
bool EnterDirectory(const std::string& path);

// Creates the directory `name` relative to the current directory; false on
// failure, also when it exists already.
bool MakeDirectory(const std::string& name);

// A place to come back to. Save() remembers the current directory's path;
// Return() goes back to it by that path. Where the system refuses a path that
// long (below its path length limit) or the path no longer leads there (a
// directory on the way was renamed), Return() still comes back from a
// directory entered with EnterSubDirectory(), by going up one level: the
// parent of a directory entered by one component is the saved one.
// Not copyable.
class SavedDirectory {
public:
    SavedDirectory() = default;
    SavedDirectory(const SavedDirectory&) = delete;
    SavedDirectory& operator=(const SavedDirectory&) = delete;

    // False when the current directory cannot be read.
    bool Save();
    // Enters `name`, a directory in the saved one given as one path
    // component; false on failure (the current directory is then unchanged).
    bool EnterSubDirectory(const std::string& name);
    // Makes the saved directory current again; false on failure.
    bool Return() const;
    // The saved directory's path, UTF-8 for a message ("." when unknown).
    const std::string& Path() const { return m_path; }

private:
    std::string m_path = ".";  // UTF-8
    std::string m_nativePath;  // empty when unknown
    bool m_inSubDirectory = false;
};
