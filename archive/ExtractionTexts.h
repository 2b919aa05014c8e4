#pragma once
// The texts of an extraction that are not one failure's (those are
// ExtractionFailure's): a plan that does not fit, a plan that repeats the
// archive, a run that a dead target ended. UTF-8; sizes and counts as
// SizeText.h writes them.
#include <cstdint>
#include <string>

struct ExtractionPlan;
struct ExtractionSelection;

// "Not enough disk space: the extraction needs 1.2 GB, 300 MB are free."
// The need rounded up and the free space down, so the two never look equal.
std::string NotEnoughSpaceText(std::uint64_t needed, std::uint64_t available);
// "Not enough disk space: the extraction makes 30,000 files and folders,
// the disk has room for 10,000 more."
std::string NotEnoughInodesText(std::uint64_t needed, std::uint64_t available);
// "Extracting R would write more than 40,000 files from an archive of 2,500
// files. Its folder names repeat each other." (`selection` names what is
// extracted; the bound the plan passed says what it would do: more than so
// many files, more than so many bytes, folders nested too deep.) Callers add
// their question or their way out.
std::string RepeatsText(const ExtractionPlan& plan, const ExtractionSelection& selection);
// "Extraction stopped: 12 files were written whole; the rest was not extracted."
std::string StoppedText(std::uint64_t filesWritten);
