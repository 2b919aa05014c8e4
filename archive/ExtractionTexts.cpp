#include "ExtractionTexts.h"

#include "ExtractionPlan.h"
#include "SizeText.h"
#include "TextEncoding.h"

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
        would = "write more than " + GroupedNumber(kRepeatFactor * plan.archiveEntries) + " files";
        break;
    case ExtractionPlan::Bound::None:
        would = "write " + GroupedNumber(plan.files) + " files (" + SizeText(plan.bytes) + ")";
        break;
    }
    return "Extracting " + picked + " would " + would + " from an archive of " +
           CountText(plan.archiveEntries, "file") + ". Its folder names repeat each other.";
}

std::string StoppedText(std::uint64_t filesWritten)
{
    return "Extraction stopped: " + CountText(filesWritten, "file") + (filesWritten == 1 ? " was" : " were") +
           " written whole; the rest was not extracted.";
}
