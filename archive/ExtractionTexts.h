#pragma once
// The texts of an extraction, made from what the core reports: a failure
// (its kind, cause and errno) in the words of the command that ran, a plan
// that does not fit, a plan that repeats the archive, a run that a dead
// target ended. UTF-8; sizes and counts as SizeText.h writes them. The
// callers (the browser's runner, vpry) choose the words; nothing in the core
// holds a text.
#include <cstdint>
#include <string>

struct ExtractionFailure;
struct ExtractionPlan;
struct ExtractionSelection;

// How a folder whose directory could not be made is told: the folder tree
// says "Could not make directory ", the file list and vpry "Could not create
// directory ".
enum class DirectoryWording : std::uint8_t { Make, Create };

// The message as the programs have always shown it, the name in UTF-8:
// "Could not create file BRIDGE00152.PAL".
std::string FailureText(const ExtractionFailure& failure, DirectoryWording wording);
// Why, in a few words: "Read-only file system", "not a single path
// component"; empty when the text says it all.
std::string FailureReason(const ExtractionFailure& failure);
// One line for a terminal or a log: the text with the path below the
// target, then the reason ("Could not create file ART/BRIDGE00152.PAL:
// Read-only file system").
std::string FailureLine(const ExtractionFailure& failure, DirectoryWording wording);
// A message box's text: FailureText, then the reason on a line of its own.
std::string FailureBoxText(const ExtractionFailure& failure, DirectoryWording wording);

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
// "The extraction failed: std::bad_alloc" (`what`: ExtractionResult::jobError).
std::string JobErrorText(const std::string& what);
// "Extraction stopped: 12 files were written whole; the rest was not extracted."
std::string StoppedText(std::uint64_t filesWritten);
