#pragma once
// The framework's part of the application object: the profile key, the
// recent-file list, the one document template, the command line, and the
// commands New, Open, the recent files and Save. The browser's application
// class derives from it and adds its own start-up and commands.
//
// One object per process, after the QApplication. Runs on the user-interface
// thread only.
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "RecentFileList.h"
#include "SingleDocTemplate.h"

class QMainWindow;

// What the command line asks for: a new document, or to open one file.
struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen };
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;  // native path, as given
};

class CWinApp : public QObject {
    Q_OBJECT
public:
    CWinApp();
    ~CWinApp() override;

    // Names the profile's company key: the QCoreApplication's organisation
    // name, which every plain QSettings of the program uses beside its
    // application name.
    void SetRegistryKey(const QString& company);

    // Loads the recent-file list with room for `maxRecentFiles` entries
    // (none when 0).
    void LoadStdProfileSettings(int maxRecentFiles = 4);
    // Stores the recent-file list.
    void SaveStdProfileSettings();

    // Takes the template; the application has one.
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);

    // New document or open the named file; false when that failed, which
    // ends the start-up.
    bool ProcessShellCommand(const CCommandLineInfo& info);

    // Opens the native `path` as the document; on success the file becomes
    // the newest recent file. Null after the document's message on failure.
    CDocument* OpenDocumentFile(const std::string& path);

    // Asked before another archive replaces the open document's (Open, a
    // recent file, OpenDocumentFile: not New, and not the file the document
    // shows, unchanged): true goes on now. False stops; the guard may call
    // `resume` later to do it then (once the changes it kept are saved).
    // The main window sets it; without one, everything goes on.
    using ReplaceGuard = std::function<bool(std::function<void()> resume)>;
    void SetReplaceGuard(ReplaceGuard guard) { m_replaceGuard = std::move(guard); }

    // Saves the recent-file list; call when the message loop has ended.
    virtual int ExitInstance();

    // Runs the commands handled at this level (New, Open, the recent files);
    // false for any other command. With `probe` it only tells whether it
    // would handle `id`.
    virtual bool OnCmdMsg(int id, bool probe = false);

    void OnFileNew();
    void OnFileOpen();
    // Opens recent file `index` (0 is the newest); a file that fails to
    // open is taken off the list. False when it failed or the guard stopped it.
    bool OnOpenRecentFile(int index);

    RecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    QMainWindow* GetMainWnd() const;

    // The framework's application object, or null.
    static CWinApp* GetCurrent();

protected:
    void AddToRecentFileList(const QString& path);
    // Whether the document at `fullPath` may replace the open one now
    // (ReplaceGuard); `resume` does it later.
    bool MayReplaceDocument(const std::string& fullPath, std::function<void()> resume);
    // Opens the recent file `path`; one that fails is taken off the list.
    bool OpenRecentPath(const QString& path);

    ReplaceGuard m_replaceGuard;

    std::unique_ptr<RecentFileList> m_pRecentFileList;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
};
