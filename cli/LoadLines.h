#pragma once
// What vpry says about an archive's load (CArchiveFile::GetLoadReport), on
// standard error, each line starting "vpry: PATH: ":
//  - the file did not open: the system's reason;
//  - it is not an archive (no valid record, or more of unknown type than
//    valid ones): "not an archive", and nothing more;
//  - otherwise one line per kind of damage, naming where it came first.
#include <ostream>
#include <string>

class CArchiveFile;

namespace vpry {

struct LoadVerdict {
    bool usable = false;  // opened and an archive: the command may go on
    int status = 0;       // 0 (kExitOk) when read whole, else 1 (kExitFailed)
};

// Writes the lines for `archive`, opened from the native path `path`.
LoadVerdict ReportLoad(const CArchiveFile& archive, const std::string& path, std::ostream& err);

}  // namespace vpry
