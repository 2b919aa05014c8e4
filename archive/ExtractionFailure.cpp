#include "ExtractionFailure.h"

#include <cerrno>

bool ExtractionFailure::TargetWide() const
{
    return endsRun || (cause == Cause::System && IsTargetWideError(error));
}

bool IsTargetWideError(int error)
{
    switch (error) {
    case ENOSPC:
    case EROFS:
    case EIO:
    // No descriptor left for the process or the system: every further open fails too.
    case EMFILE:
    case ENFILE:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return true;
    default:
        return false;
    }
}
