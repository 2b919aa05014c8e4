#pragma once
// A file that extraction writes into the current directory. Until Commit()
// succeeds nobody sees a half-written file under the final name:
//  - when no entry of that name exists, the file is created under its final
//    name (exclusively, so nothing else is touched) and removed again if the
//    copy fails;
//  - when one exists (a file, a symbolic link, ...), the bytes go to a
//    temporary beside it, which replaces it only once complete, so a failed
//    copy leaves the old file as it was. The new file replaces a symbolic
//    link itself; it never writes through one.
// A directory of the final name makes Create() fail. Without Commit() the
// destructor discards what was written. Not copyable; one stream open
// between Create() and Commit()/destruction.
#include <cstddef>
#include <cstdio>
#include <string>

class DestinationFile {
public:
    DestinationFile() = default;
    ~DestinationFile();
    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    // `name`: a native single path component. False when it cannot be created.
    bool Create(const std::string& name);
    // Appends `size` bytes; false on any failure (full disk, size limit).
    bool Write(const char* data, std::size_t size);
    // Closes the file and puts it in place under the final name; false when
    // that fails, and then nothing of this file is left behind.
    bool Commit();

private:
    void Discard();

    std::FILE* m_file = nullptr;
    std::string m_name;
    std::string m_temporary;  // empty when writing under the final name
};
