/*
 * Registers the application object in a file-local pointer, through which the free functions find
 * it, and carries the folder from the profile into the prompt and back.
 */
#include "VaultpryApp.h"

#include <QApplication>

#include "OptionsDialog.h"
#include "framework/Profile.h"

namespace {

CVaultpryApp* g_pApp = nullptr;

const QString kSettingsSection = QStringLiteral("Settings");
const QString kExtractDirEntry = QStringLiteral("ExtractDir");

}  // namespace

CVaultpryApp::CVaultpryApp()
    : m_askOptionsFolder([](const QString& initial) {
          // The dialog's owner is the main window, which is the active one
          // while a command runs.
          return COptionsDialog::Ask(initial, QApplication::activeWindow());
      })
{
    Q_ASSERT(!g_pApp);
    g_pApp = this;
}

CVaultpryApp::~CVaultpryApp()
{
    // Where Q_ASSERT is compiled out, a later object may have taken the pointer; destroying the
    // earlier one must not clear it.
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CVaultpryApp::LoadExtractDir()
{
    m_strExtractDir = GetProfileString(kSettingsSection, kExtractDirEntry, QString());
}

void CVaultpryApp::OnOptions()
{
    if (!m_askOptionsFolder)
        return;
    const std::optional<QString> folder = m_askOptionsFolder(m_strExtractDir);
    // No value means Cancel; an empty string is still an answer and gets stored.
    if (!folder)
        return;
    m_strExtractDir = *folder;
    WriteProfileString(kSettingsSection, kExtractDirEntry, m_strExtractDir);
}

CVaultpryApp* AfxGetApp()
{
    return g_pApp;
}

QString ExtractFolderProposal()
{
    return g_pApp ? g_pApp->m_strExtractDir : QString();
}
