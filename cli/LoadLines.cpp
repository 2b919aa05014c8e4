/*
 * Turns an archive's load report into standard-error lines and a verdict, testing first for a
 * failed open, then for a non-archive, and listing damage only after both.
 */
#include "LoadLines.h"

#include "ArchiveFile.h"
#include "LoadDamageText.h"
#include "Vpry.h"

namespace vpry {

LoadVerdict ReportLoad(const CArchiveFile& archive, const std::string& path, std::ostream& err)
{
    const LoadReport& report = archive.GetLoadReport();
    if (!report.opened) {
        ReportPathProblem(path, report.openError, err);
        return {false, kExitFailed};
    }
    if (report.NotAnArchive()) {
        ReportPathProblem(path, "not an archive", err);
        return {false, kExitFailed};
    }
    for (const std::string& line : LoadDamageLines(report))
        ReportPathProblem(path, line, err);
    // Damage alone leaves the archive usable, though the status is then kExitFailed.
    return {true, report.ReadWhole() ? kExitOk : kExitFailed};
}

}  // namespace vpry
