#include "ExtractionReport.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "Console.h"
#include "TerminalText.h"

namespace {

// The job that Ctrl+C cancels. Cancel() is one store to a lock-free atomic,
// which a signal handler may do.
std::atomic<ExtractionJob*> g_interruptible{nullptr};

extern "C" void CancelOnSignal(int)
{
    if (ExtractionJob* job = g_interruptible.load())
        job->Cancel();
}

}  // namespace

bool IsTerminal(const std::ostream& stream)
{
    // A dumb terminal (an editor's shell buffer) shows escape sequences as text.
    const char* term = std::getenv("TERM");
    return &stream == &std::cerr && vpry::DescriptorIsTerminal(2) && !(term && std::string_view(term) == "dumb");
}

void TerminalReport::ClearLine()
{
    if (m_lineShown)
        m_err << "\r\033[K";
    m_lineShown = false;
}

void TerminalReport::OnProgress(const ExtractionProgress& progress)
{
    if (!m_showProgress || progress.filesTotal == 0)
        return;
    const unsigned percent =
        progress.bytesTotal ? static_cast<unsigned>(progress.bytesDone * 100 / progress.bytesTotal) : 100;
    m_err << "\rExtracting: " << progress.filesDone << " of " << progress.filesTotal << " files, " << percent
          << "%\033[K" << std::flush;
    m_lineShown = true;
}

void TerminalReport::OnFailure(const ExtractionFailure& failure)
{
    ClearLine();
    m_err << "vpry: " << EscapeControls(FailureLine(failure, DirectoryWording::Create)) << '\n' << std::flush;
}

void TerminalReport::Done()
{
    ClearLine();
    m_err << std::flush;
}

InterruptCancels::InterruptCancels(ExtractionJob& job)
{
    g_interruptible.store(&job);
    m_previous = std::signal(SIGINT, CancelOnSignal);
    // Started with Ctrl+C ignored (nohup, a background job of a script): it stays so.
    if (m_previous == SIG_IGN)
        std::signal(SIGINT, SIG_IGN);
}

InterruptCancels::~InterruptCancels()
{
    std::signal(SIGINT, m_previous == SIG_ERR ? SIG_DFL : m_previous);
    g_interruptible.store(nullptr);
}
