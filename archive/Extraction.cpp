#include "Extraction.h"

#include "ExtractionJob.h"
#include "Message.h"
#include "TextEncoding.h"

namespace {

class MessagePerFailure : public ExtractionObserver {
public:
    void OnFailure(const ExtractionFailure& failure) override { AfxMessageBox(failure.Text()); }
};

void ExtractHere(const CArchiveFile& archive, const ExtractionSelection& selection)
{
    ExtractionJob job(archive, PlanExtraction(archive, selection), ".");
    // One step after the other, each message shown before the next step, as
    // the panes have always behaved: the user may act while a box is up.
    job.SetWorkers(1);
    MessagePerFailure messages;
    const ExtractionResult result = job.Run(&messages);
    if (result.targetUnusable)
        AfxMessageBox("Could not create directory .");
    else if (result.notEnoughSpace)
        AfxMessageBox(NotEnoughSpaceText(result.bytesNeeded, result.bytesFree));
}

}  // namespace

void ExtractFolderTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText)
{
    ExtractionSelection selection;
    selection.folders.push_back(folderName);
    selection.creationFailureText = creationFailureText;
    ExtractHere(archive, selection);
}

void CArchiveFile::ExtractFileByName(const std::string& name)
{
    ExtractionSelection selection;
    selection.files.push_back(name);
    ExtractHere(*this, selection);
}
