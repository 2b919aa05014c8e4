#include "WinApp.h"

#include <filesystem>
#include <system_error>

#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>

#include "FileOpenPrompt.h"
#include "Profile.h"
#include "StandardCommands.h"

namespace {

CWinApp* g_pWinApp = nullptr;

// The absolute, clean form of a native path: the recent-file list and the
// document both keep the file's full name, whatever the current directory.
// Worked on as bytes, so a name that is not valid UTF-8 still opens.
std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    // Works on the text alone: "/a/b/../c.txt" becomes "/a/c.txt", and the file need not exist.
    return absolute.lexically_normal().string();
}

}  // namespace

CWinApp::CWinApp()
{
    Q_ASSERT(!g_pWinApp);
    g_pWinApp = this;
}

CWinApp::~CWinApp()
{
    // Destroys the window and document while GetCurrent still returns this object, so their
    // destructors can reach it.
    m_pDocTemplate.reset();
    if (g_pWinApp == this)
        g_pWinApp = nullptr;
}

CWinApp* CWinApp::GetCurrent()
{
    return g_pWinApp;
}

void CWinApp::SetRegistryKey(const QString& company)
{
    QCoreApplication::setOrganizationName(company);
}

void CWinApp::LoadStdProfileSettings(int maxRecentFiles)
{
    m_pRecentFileList.reset();
    if (maxRecentFiles <= 0)
        return;
    m_pRecentFileList = std::make_unique<RecentFileList>(maxRecentFiles);
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate)
{
    m_pDocTemplate = std::move(docTemplate);
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    if (!m_pDocTemplate)
        return false;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    return m_pDocTemplate->OpenDocumentFile(nullptr) != nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path)
{
    if (!m_pDocTemplate)
        return nullptr;
    const std::string fullPath = FullPath(path);
    if (!MayReplaceDocument(fullPath, [this, fullPath] { OpenDocumentFile(fullPath); }))
        return nullptr;
    CDocument* document = m_pDocTemplate->OpenDocumentFile(&fullPath);
    if (document)
        AddToRecentFileList(QFile::decodeName(QByteArray::fromStdString(fullPath)));
    return document;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

bool CWinApp::OnCmdMsg(int id, bool probe)
{
    const int recentCount = m_pRecentFileList ? m_pRecentFileList->GetCount() : 0;
    // Only filled slots count: with 3 recent files the range is 57616 to 57618, and 57619 is left
    // unhandled.
    const bool recent = id >= cmd::ID_FILE_MRU_FILE1 && id < cmd::ID_FILE_MRU_FILE1 + recentCount;
    if (id != cmd::ID_FILE_NEW && id != cmd::ID_FILE_OPEN && !recent)
        return false;
    if (probe)
        return true;
    if (id == cmd::ID_FILE_NEW)
        OnFileNew();
    else if (id == cmd::ID_FILE_OPEN)
        OnFileOpen();
    else
        OnOpenRecentFile(id - cmd::ID_FILE_MRU_FILE1);
    // The command counts as handled even if the user cancelled or the file failed to open.
    return true;
}

void CWinApp::OnFileNew()
{
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    const QString path = PromptForFileToOpen(GetMainWnd());
    if (path.isEmpty())
        return;
    OpenDocumentFile(QFile::encodeName(path).toStdString());
}

bool CWinApp::OnOpenRecentFile(int index)
{
    if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetCount())
        return false;
    const QString path = (*m_pRecentFileList)[index];
    // Stopped to keep the open document's changes, the entry stays.
    if (!MayReplaceDocument(FullPath(QFile::encodeName(path).toStdString()), [this, path] { OpenRecentPath(path); }))
        return false;
    return OpenRecentPath(path);
}

bool CWinApp::OpenRecentPath(const QString& path)
{
    if (OpenDocumentFile(QFile::encodeName(path).toStdString()))
        return true;
    // Looked up again: the list may have changed while a save ran.
    if (m_pRecentFileList) {
        const int index = static_cast<int>(m_pRecentFileList->Entries().indexOf(path));
        if (index >= 0) {
            m_pRecentFileList->Remove(index);
            SaveStdProfileSettings();
        }
    }
    return false;
}

bool CWinApp::MayReplaceDocument(const std::string& fullPath, std::function<void()> resume)
{
    const CDocument* document = m_pDocTemplate ? m_pDocTemplate->GetDocument() : nullptr;
    if (!m_replaceGuard || !document || document->IsUnchangedFile(fullPath))
        return true;
    return m_replaceGuard(std::move(resume));
}

QMainWindow* CWinApp::GetMainWnd() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetFrame() : nullptr;
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(path);
    // Stored at once, so the entry survives even if the program ends without reaching
    // ExitInstance.
    SaveStdProfileSettings();
}
