/*
 * Keeps the Options settings in two members, read from the profile at start and written back after
 * OK. A command id reaches OnCmdMsg, which handles About and Options itself and leaves other ids
 * to CWinApp. Code without a reference to the object reaches it through g_pApp, which the
 * constructor sets and the destructor clears.
 */
#include "VaultpryApp.h"

#include <QApplication>
#include <QMainWindow>

#include "AboutDialog.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "OptionsDialog.h"
#include "ToolbarPictures.h"
#include "VaultpryDoc.h"
#include "framework/Profile.h"

namespace {

CVaultpryApp* g_pApp = nullptr;

const QString kSettingsSection = QStringLiteral("Settings");
const QString kExtractDirEntry = QStringLiteral("ExtractDir");
const QString kOwnFilesOnlyEntry = QStringLiteral("OwnFilesOnly");

}  // namespace

CVaultpryApp::CVaultpryApp()
    : m_askOptionsFolder([this](const QString& initial) {
          // The dialog's owner is the main window, which is the active one
          // while a command runs. Its check box answers for m_bOwnFilesOnly.
          return COptionsDialog::Ask(initial, QApplication::activeWindow(), &m_bOwnFilesOnly);
      })
{
    Q_ASSERT(!g_pApp);
    g_pApp = this;
}

CVaultpryApp::~CVaultpryApp()
{
    // Clears the pointer only if it still names this object, so that another one registered since
    // stays reachable.
    if (g_pApp == this)
        g_pApp = nullptr;
}

bool CVaultpryApp::InitInstance(const CCommandLineInfo& commandLine)
{
    // The framework's look: the window icon and the desktop entry the
    // windows belong to. No display name: it would be added to every
    // dialog's caption.
    QApplication::setWindowIcon(pictures::AppIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("vaultpry"));

    // Comes before the two loads, which read the profile under this key.
    SetRegistryKey(QStringLiteral("Brenwick"));
    LoadStdProfileSettings(4);
    LoadExtractDir();

    AddDocTemplate(std::make_unique<CSingleDocTemplate>([] { return std::make_unique<CVaultpryDoc>(); },
                                                        CMainFrame::Create));

    if (!ProcessShellCommand(commandLine))
        return false;

    QMainWindow* frame = GetMainWnd();
    if (!frame)
        return false;
    frame->show();
    return true;
}

void CVaultpryApp::OnAppAbout()
{
    CAboutDialog dialog(GetMainWnd());
    dialog.exec();
}

bool CVaultpryApp::OnCmdMsg(int id, bool probe)
{
    if (id == cmd::ID_APP_ABOUT || id == cmd::ID_OPTIONS) {
        // A probe only asks whether the id is handled: it gets the same true, but no dialog opens.
        if (!probe) {
            if (id == cmd::ID_APP_ABOUT)
                OnAppAbout();
            else
                OnOptions();
        }
        return true;
    }
    return CWinApp::OnCmdMsg(id, probe);
}

void CVaultpryApp::LoadExtractDir()
{
    m_strExtractDir = GetProfileString(kSettingsSection, kExtractDirEntry, QString());
    // Stored as a number: 0 or a missing value is off, anything else on.
    m_bOwnFilesOnly = GetProfileInt(kSettingsSection, kOwnFilesOnlyEntry, 0) != 0;
}

void CVaultpryApp::SetOwnFilesOnly(bool ownFilesOnly)
{
    m_bOwnFilesOnly = ownFilesOnly;
    WriteProfileInt(kSettingsSection, kOwnFilesOnlyEntry, ownFilesOnly ? 1 : 0);
}

void CVaultpryApp::OnOptions()
{
    if (!m_askOptionsFolder)
        return;
    const std::optional<QString> folder = m_askOptionsFolder(m_strExtractDir);
    if (!folder)
        return;
    m_strExtractDir = *folder;
    WriteProfileString(kSettingsSection, kExtractDirEntry, m_strExtractDir);
    // The default prompt has already put the check box's answer into m_bOwnFilesOnly through the
    // pointer it was given; this call is needed to write it to the profile.
    SetOwnFilesOnly(m_bOwnFilesOnly);
}

CVaultpryApp* AfxGetApp()
{
    return g_pApp;
}

QString ExtractFolderProposal()
{
    return g_pApp ? g_pApp->m_strExtractDir : QString();
}
