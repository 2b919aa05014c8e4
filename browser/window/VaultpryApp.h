#pragma once
// The browser's application object: one per process, reached through
// AfxGetApp(). It holds the extraction folder for the whole run: loaded once
// at start, proposed by every Extract dialog, changed only by Options + OK,
// which also stores it in the profile (section "Settings", value
// "ExtractDir", under the key named by SetRegistryKey("Brenwick")).
//
// Start-up (InitInstance) names the profile key, loads the recent files and
// the extraction folder, sets up the one document with its main window and
// opens the archive named on the command line. The commands About and
// Options are its own; New, Open and the recent files the framework's.
//
// Lifetime: construct it after the QApplication and before any pane or
// command needs it; AfxGetApp() returns it until it is destroyed. A second
// object at the same time is a programming error.
#include <QString>

#include "FolderPrompt.h"
#include "framework/WinApp.h"

class CVaultpryApp : public CWinApp {
    Q_OBJECT
public:
    CVaultpryApp();
    ~CVaultpryApp() override;
    CVaultpryApp(const CVaultpryApp&) = delete;
    CVaultpryApp& operator=(const CVaultpryApp&) = delete;

    // The program's start, given what its command line asks for: the look,
    // SetRegistryKey("Brenwick"), four recent files, the extraction folder,
    // the document template, then New or the archive named on the command
    // line, then the main window is shown.
    // False, with no window shown, when the archive could not be opened (its
    // message has been shown); the program then ends.
    bool InitInstance(const CCommandLineInfo& commandLine);

    // The About command: the About box, modal, over the main window.
    void OnAppAbout();

    // About and Options here; New, Open and the recent files in the framework.
    bool OnCmdMsg(int id, bool probe = false) override;

    // The start-up step: m_strExtractDir := the stored "ExtractDir" of
    // "Settings", empty when absent, and m_bOwnFilesOnly := "OwnFilesOnly"
    // (off when absent). Call once, after SetRegistryKey.
    void LoadExtractDir();

    // Sets m_bOwnFilesOnly and stores it ("OwnFilesOnly" of "Settings").
    void SetOwnFilesOnly(bool ownFilesOnly);

    // The Options command: asks for the folder with m_strExtractDir as
    // proposal; after OK the answer becomes m_strExtractDir, as typed, and
    // is written to the profile (a failed write is silent; the folder still
    // holds for this run), with the check box "Extract each folder's own
    // files only" (m_bOwnFilesOnly). Cancel changes nothing.
    void OnOptions();

    // The extraction folder, as the user typed or chose it (UTF-8 text, a
    // native path on Linux; no check, no normalisation).
    QString m_strExtractDir;
    // Extract (and the list) take each folder's own files only, instead of
    // every file whose folder's name holds the folder's name. Off by default.
    bool m_bOwnFilesOnly = false;

    // The Options dialog step; by default COptionsDialog over the active
    // window. Tests replace it.
    FolderPrompt m_askOptionsFolder;
};

// The one application object, or null when none exists.
CVaultpryApp* AfxGetApp();

// The extraction folder to propose: the application's m_strExtractDir, or
// empty without an application object.
QString ExtractFolderProposal();
