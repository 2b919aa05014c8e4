#pragma once
// Turns some files into another format as they are extracted (pictures into
// PNG): the extraction job asks it for each file's name, reads a file it
// converts whole, and writes what Convert gives under the new name. A file
// it cannot convert is written as it is, under its own name, and the job's
// result names it with the reason. Called from the job's worker threads at
// once: an implementation keeps no state that changes.
#include <cstddef>
#include <string>
#include <string_view>

class FileConverter {
public:
    // Files larger than this are not read whole to be converted: they are
    // written as they are.
    static constexpr std::size_t kMaxInput = 64 * 1024 * 1024;

    virtual ~FileConverter() = default;
    // The name (Windows-1252) the file `archiveName` gets once converted;
    // empty when this converter leaves the file alone.
    virtual std::string ConvertedName(std::string_view archiveName) const = 0;
    // The `size` bytes at `bytes` of the file `archiveName` converted into
    // `out`; false, with `reason` (a sentence), when they cannot be.
    virtual bool Convert(std::string_view archiveName, const unsigned char* bytes, std::size_t size,
                         std::string& out, std::string& reason) const = 0;
};
