#pragma once
// The browser's application object: one per process, reached through
// AfxGetApp(). It holds the extraction folder for the whole run: loaded once
// at start, proposed by every Extract dialog, changed only by Options + OK,
// which also stores it in the profile (section "Settings", value
// "ExtractDir", under the key named by SetRegistryKey("Brenwick")).
//
// Start-up, About, the document template and the recent-file list are added
// by the main window's side (InitInstance: SetRegistryKey("Brenwick"), the
// recent files, then LoadExtractDir(), then the main window; OnAppAbout).
// Keep what is here small and add those as further members.
//
// Lifetime: construct it after the QApplication and before any pane or
// command needs it; AfxGetApp() returns it until it is destroyed. A second
// object at the same time is a programming error.
#include <QObject>
#include <QString>

#include "FolderPrompt.h"

class CVaultpryApp : public QObject {
    Q_OBJECT
public:
    CVaultpryApp();
    ~CVaultpryApp() override;
    CVaultpryApp(const CVaultpryApp&) = delete;
    CVaultpryApp& operator=(const CVaultpryApp&) = delete;

    // The start-up step: m_strExtractDir := the stored "ExtractDir" of
    // "Settings", empty when absent. Call once, after SetRegistryKey.
    void LoadExtractDir();

    // The Options command: asks for the folder with m_strExtractDir as
    // proposal; after OK the answer becomes m_strExtractDir, as typed, and
    // is written to the profile (a failed write is silent; the folder still
    // holds for this run). Cancel changes nothing.
    void OnOptions();

    // The extraction folder, as the user typed or chose it (UTF-8 text, a
    // native path on Linux; no check, no normalisation).
    QString m_strExtractDir;

    // The Options dialog step; by default COptionsDialog over the active
    // window. Tests replace it.
    FolderPrompt m_askOptionsFolder;
};

// The one application object, or null when none exists.
CVaultpryApp* AfxGetApp();

// The extraction folder to propose: the application's m_strExtractDir, or
// empty without an application object.
QString ExtractFolderProposal();
