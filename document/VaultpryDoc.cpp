/*
 * Opens archives and swaps them under live observers. A path is opened once and read through that
 * one source; only then does the new archive replace the old. Observers hear of it in two rounds:
 * the first hands them the new pointer, the second follows once the old archive is destroyed. The
 * observer list holds plain pointers and owns none of them, so an observer has to unsubscribe
 * before it is destroyed.
 */
#include "VaultpryDoc.h"

#include <algorithm>

#include "LoadMessages.h"
#include "TextEncoding.h"

CVaultpryDoc::~CVaultpryDoc()
{
    if (m_pArchive && m_pArchive->IsOpen())
        m_pArchive->Close();
}

bool CVaultpryDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

bool CVaultpryDoc::OnOpenDocument(const std::string& path)
{
    m_openMessages.clear();
    ArchiveSource::Opened opened = ArchiveSource::Open(path);
    // Leaving here keeps the archive and the path name as they were, though the messages of the
    // earlier open are already gone.
    if (!opened.source) {
        m_openMessages.push_back({"Could not open file " + NativeToUtf8(path)});
        return false;
    }

    auto archive = LoadArchive(std::move(opened.source), path);
    for (DocumentMessage& message : LoadMessages(archive->GetLoadReport()))
        m_openMessages.push_back(std::move(message));
    // Moved aside rather than destroyed, because observers may still point into the old archive
    // until the first round has reached them.
    std::unique_ptr<CArchiveFile> previous = std::move(m_pArchive);
    m_pArchive = std::move(archive);
    m_strPathName = path;

    // A copy: an observer may unsubscribe while it is told.
    const std::vector<IArchiveObserver*> observers = m_observers;
    for (IArchiveObserver* observer : observers) {
        // The copy may still name an observer that an earlier callback took off the live list, so
        // the live list decides.
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->ArchiveReplaced(m_pArchive.get());
    }
    previous.reset();  // no observer holds it any more
    for (IArchiveObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->ArchiveShown();
    }
    return true;
}

bool CVaultpryDoc::IsUnchangedFile(const std::string& path) const
{
    return CDocument::IsUnchangedFile(path) && !ArchiveChangedOnDisk();
}

bool CVaultpryDoc::ArchiveChangedOnDisk() const
{
    if (!m_pArchive || !m_pArchive->IsOpen() || !m_pArchive->GetSource())
        return false;
    FileIdentity now;
    // When no identity can be read at the path, the left side is false and the file counts as
    // unchanged.
    return ArchiveSource::IdentityOf(m_pArchive->GetArchivePath(), &now) && now != m_pArchive->GetSource()->Identity();
}

void CVaultpryDoc::Subscribe(IArchiveObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CVaultpryDoc::Unsubscribe(IArchiveObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

std::unique_ptr<CArchiveFile> CVaultpryDoc::LoadArchive(std::shared_ptr<ArchiveSource> source, const std::string& path)
{
    return std::make_unique<CArchiveFile>(std::move(source), path);
}
