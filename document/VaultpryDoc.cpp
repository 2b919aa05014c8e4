#include "VaultpryDoc.h"

#include "LoadMessages.h"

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
    if (!CDocument::OnOpenDocument(path))
        return false;

    auto archive = LoadArchive(path);
    for (DocumentMessage& message : LoadMessages(archive->GetLoadReport()))
        m_openMessages.push_back(std::move(message));
    if (m_pArchive && m_pArchive->IsOpen())
        m_pArchive->Close();
    m_pArchive = std::move(archive);  // the previous archive is destroyed here

    if (m_pDirView)
        m_pDirView->SetArchive(m_pArchive.get());
    if (m_pFilesView)
        m_pFilesView->SetArchive(m_pArchive.get());
    RefreshViews();
    return true;
}

std::unique_ptr<CArchiveFile> CVaultpryDoc::LoadArchive(const std::string& path)
{
    return std::make_unique<CArchiveFile>(path);
}

void CVaultpryDoc::RefreshViews()
{
    if (!m_pArchive)
        return;
    if (m_pFilesView)
        m_pFilesView->DeleteAllItems();
    if (m_pDirView)
        m_pDirView->RefillTree();
}
