#include "ExtractionJob.h"

ExtractionJob::ExtractionJob(const CArchiveFile& archive, ExtractionPlan plan, std::string target, TargetCalls calls)
    : m_archive(archive), m_plan(std::move(plan)), m_target(std::move(target)), m_calls(std::move(calls))
{
}

ExtractionResult ExtractionJob::Run(ExtractionObserver*)
{
    ExtractionResult result;
    result.targetUnusable = true;  // not yet carried out
    return result;
}
