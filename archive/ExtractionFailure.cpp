#include "ExtractionFailure.h"

#include <cerrno>
#include <system_error>

#include "TextEncoding.h"

namespace {

using Kind = ExtractionFailure::Kind;
using Cause = ExtractionFailure::Cause;

// The described message for `shown` (a name, or a path below the target).
std::string KindText(const ExtractionFailure& failure, const std::string& shown)
{
    switch (failure.kind) {
    case Kind::DirectoryNotCreated:
        return failure.creationFailureText + shown;
    case Kind::DirectoryNotEntered:
        return "Could not change to directory " + shown;
    case Kind::FileNotFound:
        return "Could not find file " + shown + ".";
    case Kind::FileNotCreated:
        return "Could not create file " + shown;
    case Kind::FileNotRead:
        return "Could not read file " + shown;
    case Kind::FileNotWritten:
        return "Could not write file " + shown;
    }
    return shown;
}

}  // namespace

std::string ExtractionFailure::Text() const
{
    return KindText(*this, Cp1252ToUtf8(name));
}

std::string ExtractionFailure::Reason() const
{
    switch (cause) {
    case Cause::System:
        // The portable category: the same words on every platform, and no
        // shared buffer as strerror has.
        return error != 0 ? std::generic_category().message(error) : std::string();
    case Cause::NameUnusable:
        if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos)
            return "not a single path component";
        return "a name Windows cannot hold";
    case Cause::ArchiveEndsEarly:
        return "the archive ends before the file does";
    case Cause::NoSuchEntry:
        break;
    }
    return {};
}

std::string ExtractionFailure::Line() const
{
    // A file looked up by name is written into the target itself.
    const std::string path = folder.empty() || kind == Kind::FileNotFound ? name : folder + "/" + name;
    std::string line = KindText(*this, Cp1252ToUtf8(path));
    const std::string why = Reason();
    if (!why.empty())
        line += ": " + why;
    return line;
}

std::string ExtractionFailure::BoxText() const
{
    const std::string why = Reason();
    return why.empty() ? Text() : Text() + "\n" + why;
}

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
