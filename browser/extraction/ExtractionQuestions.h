#pragma once
// What an extraction asks the user, as replaceable functions (like
// AfxMessageBox): what to do about a failed file or folder, whether to
// extract a plan whose folder names repeat each other, the summary of the
// failures skipped without a box, and whether to stop a running extraction
// to quit. By default each is a plain message
// (AfxMessageBox) that goes on as the programs always have: a failure is
// skipped, a repeating plan is not extracted, the summary is one message.
// Vaultpry installs its boxes at start-up (InstallExtractionQuestionBoxes);
// tests replace the functions to answer. User-interface thread only.
#include <functional>
#include <string>
#include <vector>

#include "ExtractionTexts.h"

class QWidget;
struct ExtractionResult;

enum class FailureChoice { Skip, SkipAll, Stop };

using FailureQuestion = std::function<FailureChoice(QWidget* parent, const std::string& text)>;
using RepeatsQuestion =
    std::function<bool(QWidget* parent, const std::string& text, const std::vector<std::string>& names)>;
using FailureSummary = std::function<void(QWidget* parent, const ExtractionResult& result, DirectoryWording wording)>;
using QuitQuestion = std::function<bool(QWidget* parent)>;

// A box with the failure's text (FailureBoxText) and Skip (the
// default button), Skip All and Stop.
FailureChoice AskOnFailure(QWidget* parent, const std::string& text);
// A box with `text` and Yes / No (No the default); true for Yes. `names`
// are the names the user picked (UTF-8), as `text` lists them: the box shows
// them one a line in a scrolling list between the words before and after
// them, so that it fits the screen however many there are.
bool AskToExtractRepeats(QWidget* parent, const std::string& text, const std::vector<std::string>& names);
// "An extraction is running. Stop it and quit?" with Yes / No (No the
// default); true for Yes. By default (no box) true.
bool AskToStopAndQuit(QWidget* parent);
// The failures of `result` (those it keeps, and their count, in `wording`)
// with a Copy button.
void ShowFailureSummary(QWidget* parent, const ExtractionResult& result, DirectoryWording wording);

// Each installs `handler` (empty: the default) and returns the one it replaces.
FailureQuestion ReplaceFailureQuestion(FailureQuestion handler);
RepeatsQuestion ReplaceRepeatsQuestion(RepeatsQuestion handler);
FailureSummary ReplaceFailureSummary(FailureSummary handler);
QuitQuestion ReplaceQuitQuestion(QuitQuestion handler);

// Vaultpry's boxes for the four.
void InstallExtractionQuestionBoxes();

// "1,234 files and folders could not be extracted; the first 1,000 are listed."
std::string FailureSummaryHeading(const ExtractionResult& result);
// One line per failure kept by `result` (FailureLine).
std::string FailureSummaryLines(const ExtractionResult& result, DirectoryWording wording);
