#include "VaultpryDoc.h"

#include <algorithm>

#include "LoadMessages.h"
#include "TextEncoding.h"

CVaultpryDoc::~CVaultpryDoc()
{
    m_changes.reset();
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
    if (!opened.source) {
        m_openMessages.push_back({"Could not open file " + NativeToUtf8(path)});
        return false;
    }

    auto archive = LoadArchive(std::move(opened.source), path);
    for (DocumentMessage& message : LoadMessages(archive->GetLoadReport()))
        m_openMessages.push_back(std::move(message));
    std::unique_ptr<CArchiveFile> previous = std::move(m_pArchive);
    m_pArchive = std::move(archive);
    m_strPathName = path;

    // The changes were made to the previous archive; the observers forget
    // them with it.
    std::unique_ptr<ChangeSet> previousChanges = std::move(m_changes);
    TellObservers([this](IArchiveObserver& observer) { observer.ArchiveReplaced(m_pArchive.get()); });
    previousChanges.reset();
    previous.reset();  // no observer holds it any more
    TellObservers([](IArchiveObserver& observer) { observer.ArchiveShown(); });
    return true;
}

template <typename Tell>
void CVaultpryDoc::TellObservers(Tell tell)
{
    // A copy: an observer may unsubscribe while it is told.
    const std::vector<IArchiveObserver*> observers = m_observers;
    for (IArchiveObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            tell(*observer);
    }
}

bool CVaultpryDoc::ApplyChange(const ArchiveChange& change, std::string& error)
{
    if (!m_pArchive || !m_pArchive->IsOpen()) {
        error = "No archive is open";
        return false;
    }
    const bool made = m_changes != nullptr;
    if (!made)
        m_changes = std::make_unique<ChangeSet>(*m_pArchive);
    if (!m_changes->Apply(change, error)) {
        if (!made)
            m_changes.reset();  // as before: no change set
        return false;
    }
    TellObservers([](IArchiveObserver& observer) { observer.ChangesMade(); });
    return true;
}

void CVaultpryDoc::UndoChange()
{
    if (!CanUndoChange())
        return;
    m_changes->Undo();
    TellObservers([](IArchiveObserver& observer) { observer.ChangesMade(); });
}

void CVaultpryDoc::RedoChange()
{
    if (!CanRedoChange())
        return;
    m_changes->Redo();
    TellObservers([](IArchiveObserver& observer) { observer.ChangesMade(); });
}

void CVaultpryDoc::DiscardChanges()
{
    if (!m_changes)
        return;
    // The observers let go of the change set's nodes before it goes.
    std::unique_ptr<ChangeSet> discarded = std::move(m_changes);
    TellObservers([](IArchiveObserver& observer) { observer.ChangesMade(); });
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
