#include "ExtractionFailure.h"

#include <cerrno>

bool ExtractionFailure::TargetWide() const
{
    return cause == Cause::System && IsTargetWideError(error);
}

bool IsTargetWideError(int error)
{
    switch (error) {
    case ENOSPC:
    case EROFS:
    case EIO:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return true;
    default:
        return false;
    }
}
