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

#include "AsciiCase.h"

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
    virtual bool Convert(std::string_view archiveName, const unsigned char* bytes, std::size_t size, std::string& out,
                         std::string& reason) const = 0;
};

// The extension of `name` (after its last dot) in lower case ASCII; empty
// when it has none.
inline std::string LowerExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiLower(name.substr(dot + 1));
}

// `name` with `extension` (".png") in place of its own.
inline std::string WithExtension(std::string_view name, std::string_view extension)
{
    return std::string(name.substr(0, name.rfind('.'))).append(extension);
}
