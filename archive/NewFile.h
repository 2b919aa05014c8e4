#pragma once
// A file written into a Directory (TargetDirectory.h) unnamed and named only
// when whole. Every call returns 0 or an errno value (a Windows error is
// mapped to the nearest one). One source file per platform.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "TargetDirectory.h"

// One file being written into a Directory. Until Commit() succeeds it has no
// name anyone can see (Linux with O_TMPFILE), or a hidden temporary name
// (elsewhere); the destructor discards an uncommitted file. Not copyable.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Starts the file `name` (one native path component) in `directory`.
    // Refuses at once (EISDIR) when a directory of that name exists, or when
    // an existing file may not be overwritten (calls.mayOverwrite). With
    // `surelyNew` (the caller made the directory and put nothing of that
    // name in it) it does not look first; should something of that name
    // appear all the same, Commit() looks and decides then. `calls` must
    // outlive the NewFile.
    int Create(std::shared_ptr<const Directory> directory, const std::string& name, const TargetCalls& calls,
               bool surelyNew = false);
    // Appends `size` bytes. A size limit gives EFBIG (where SIGXFSZ is ignored).
    int Write(const char* data, std::size_t size);
    // Puts the whole file in place under its name, replacing a file or a
    // symbolic link of that name (never writing through the link). On
    // failure nothing of the new file remains and the old one is unchanged.
    int Commit();

private:
    void Discard();
    int MayReplace(bool& existing) const;

    std::shared_ptr<const Directory> m_directory;
    const TargetCalls* m_calls = nullptr;
    std::string m_name;
    std::string m_temporary;  // hidden name while written; empty when unnamed
    // The file being written: its descriptor (NewFilePosix.cpp) or its
    // HANDLE (NewFileWindows.cpp); -1 when none is open.
    std::intptr_t m_handle = -1;
};
