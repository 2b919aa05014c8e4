#include "TargetDirectory.h"

#include <cerrno>

TargetCalls TargetCalls::System()
{
    TargetCalls calls;
    calls.freeBytes = [](const Directory&) { return std::int64_t(-1); };
    calls.mayOverwrite = [](const Directory&, const std::string&) { return ENOSYS; };
    return calls;
}
