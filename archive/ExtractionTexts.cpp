/*
 * Turns failure records, refused plans and disk shortages into the sentences a user reads. Each
 * failure text starts in KindText, which picks the wording by kind. The callers differ in what
 * they pass as the shown name and in how they attach the reason from FailureReason. Nothing here
 * keeps state or does input or output, so the functions can be called in any order. Names arrive
 * as Windows-1252 and must be converted to UTF-8 before they are joined to a message.
 */
#include "ExtractionTexts.h"

#include "ExtractionFailure.h"
#include "ExtractionPlan.h"
#include "SizeText.h"
#include "TextEncoding.h"
#include "WindowsErrors.h"

namespace {

using Kind = ExtractionFailure::Kind;
using Cause = ExtractionFailure::Cause;

// The described message for `shown` (a name, or a path below the target).
std::string KindText(const ExtractionFailure& failure, DirectoryWording wording, const std::string& shown)
{
    switch (failure.kind) {
    case Kind::DirectoryNotCreated:
        return (wording == DirectoryWording::Make ? "Could not make directory " : "Could not create directory ") +
               shown;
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
    // A kind without a case above still yields the bare name, so the message is not empty.
    return shown;
}

}  // namespace

// Uses the name alone and ignores the folder; FailureLine is the variant that shows the path.
std::string FailureText(const ExtractionFailure& failure, DirectoryWording wording)
{
    return KindText(failure, wording, Cp1252ToUtf8(failure.name));
}

std::string FailureReason(const ExtractionFailure& failure)
{
    switch (failure.cause) {
    case Cause::System:
        // An error of 0 means there is no system code to describe, and the empty result makes
        // callers leave the reason out.
        return failure.error != 0 ? ErrorText(failure.error) : std::string();
    case Cause::NameUnusable:
        // These tests mirror the rule of IsSingleComponentName and must change with it. For
        // example, "A/B" is told as not a single component, while a name that passes them all gets
        // the Windows wording below.
        if (failure.name.empty() || failure.name == "." || failure.name == ".." ||
            failure.name.find_first_of("\\/:") != std::string::npos)
            return "not a single path component";
        return "a name Windows cannot hold";
    case Cause::ArchiveEndsEarly:
        return "the archive ends before the file does";
    case Cause::NoSuchEntry:
        break;
    }
    return {};
}

std::string FailureLine(const ExtractionFailure& failure, DirectoryWording wording)
{
    // A file looked up by name is written into the target itself.
    const std::string path = failure.folder.empty() || failure.kind == Kind::FileNotFound
                                 ? failure.name
                                 : failure.folder + "/" + failure.name;
    std::string line = KindText(failure, wording, Cp1252ToUtf8(path));
    const std::string why = FailureReason(failure);
    if (!why.empty())
        line += ": " + why;
    return line;
}

std::string FailureBoxText(const ExtractionFailure& failure, DirectoryWording wording)
{
    const std::string text = FailureText(failure, wording);
    const std::string why = FailureReason(failure);
    return why.empty() ? text : text + "\n" + why;
}

std::string NotEnoughSpaceText(std::uint64_t needed, std::uint64_t available)
{
    return "Not enough disk space: the extraction needs " + SizeText(needed, SizeRounding::Up) + ", " +
           SizeText(available, SizeRounding::Down) + " are free.";
}

std::string NotEnoughInodesText(std::uint64_t needed, std::uint64_t available)
{
    return "Not enough disk space: the extraction makes " + GroupedNumber(needed) +
           " files and folders, the disk has room for " + GroupedNumber(available) + " more.";
}

std::string RepeatsText(const ExtractionPlan& plan, const ExtractionSelection& selection)
{
    // What the user picked, as the list showed it: the folders, then the files.
    std::string picked;
    // Looping over pointers avoids copying the two vectors; folders R and S with file A.PAL give
    // "R, S, A.PAL".
    for (const auto* names : {&selection.folders, &selection.files}) {
        for (const std::string& name : *names)
            picked += (picked.empty() ? "" : ", ") + Cp1252ToUtf8(name);
    }
    // The walk stopped at the bound it passed: that is what the text can say.
    std::string would;
    switch (plan.passed) {
    case ExtractionPlan::Bound::Depth:
        would = "nest folders more than " + std::to_string(kMaxPlanDepth) + " levels deep";
        break;
    case ExtractionPlan::Bound::Bytes:
        would = "write more than " + std::to_string(kRepeatFactor) + " times the archive's bytes";
        break;
    case ExtractionPlan::Bound::Files:
        // The limit is computed again from the entry count, because plan.files only says how far
        // counting got: 16 times 2,500 entries gives 40,000.
        would = "write more than " + GroupedNumber(kRepeatFactor * plan.archiveEntries) + " files";
        break;
    // No bound was passed, so the totals cover the whole plan and can be quoted as they are.
    case ExtractionPlan::Bound::None:
        would = "write " + GroupedNumber(plan.files) + " files (" + SizeText(plan.bytes) + ")";
        break;
    }
    return "Extracting " + picked + " would " + would + " from an archive of " +
           CountText(plan.archiveEntries, "file") + ". Its folder names repeat each other.";
}

std::string JobErrorText(const std::string& what)
{
    return "The extraction failed: " + what;
}

std::string StoppedText(std::uint64_t filesWritten)
{
    // The verb has to agree with the count: 1 takes "was", while 0 and larger counts take "were".
    return "Extraction stopped: " + CountText(filesWritten, "file") + (filesWritten == 1 ? " was" : " were") +
           " written whole; the rest was not extracted.";
}
