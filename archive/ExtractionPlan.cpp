#include "ExtractionPlan.h"

#include "ArchiveFile.h"

ExtractionPlan PlanExtraction(const CArchiveFile&, const ExtractionSelection& selection)
{
    ExtractionPlan plan;
    plan.creationFailureText = selection.creationFailureText;
    return plan;
}
