#pragma once
// vpry's side of an extraction job: its failures as lines on standard error,
// in plan order and as each is known, with the texts Vaultpry shows in its
// boxes, the path below the target and the system's reason
// (ExtractionFailure::Line); a progress line while standard error is a
// terminal, and Ctrl+C as a clean cancel.
#include <ostream>

#include "ExtractionJob.h"

// True when `stream` is the process's standard error and that is a terminal
// whose TERM is not "dumb": only then does vpry write escape sequences.
bool IsTerminal(const std::ostream& stream);

// An observer that writes each failure as one line to `err`, after the
// "vpry: " every message of vpry starts with; with `showProgress`, also keeps
// one line of progress (rewritten in place) below the messages. Done() takes
// the progress line away again.
class TerminalReport : public ExtractionObserver {
public:
    TerminalReport(std::ostream& err, bool showProgress) : m_err(err), m_showProgress(showProgress) {}
    void OnProgress(const ExtractionProgress& progress) override;
    void OnFailure(const ExtractionFailure& failure) override;
    void Done();

private:
    void ClearLine();

    std::ostream& m_err;
    bool m_showProgress;
    bool m_lineShown = false;
};

// While it lives, SIGINT (Ctrl+C) cancels `job` instead of ending the
// process; the previous handler comes back afterwards. One at a time.
class InterruptCancels {
public:
    explicit InterruptCancels(ExtractionJob& job);
    ~InterruptCancels();
    InterruptCancels(const InterruptCancels&) = delete;
    InterruptCancels& operator=(const InterruptCancels&) = delete;

private:
    void (*m_previous)(int);
};
