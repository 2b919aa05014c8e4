#pragma once
// The whole browser as a user starts it: a CVaultpryApp run through
// InitInstance with a command line, over a fresh profile, with two small
// archives on disk. Messages are recorded; the panes' Extract dialogs and
// the File Open dialog are answered by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "DirView.h"
#include "FilesView.h"
#include "FolderTreeModel.h"
#include "MainFrame.h"
#include "MessageRecorder.h"
#include "PaneTestSupport.h"
#include "TestSupport.h"
#include "VaultpryApp.h"
#include "VaultpryDoc.h"
#include "ViewCommands.h"
#include "framework/FileOpenPrompt.h"

class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        demoPath = dir / "Demo.dat";
        otherPath = dir / "Other.dat";
        WriteFileBytes(demoPath, BuildArchiveBytes({FileNode("TOP.TXT", "top"),
                                                    FolderNode("VAULT", {FolderNode("MAPS", {FileNode("a.map", "AAA")}),
                                                                         FileNode("readme.txt", "hello")})}));
        WriteFileBytes(otherPath, BuildArchiveBytes({FolderNode("OTHER", {FileNode("b.txt", "B")})}));
        previousPrompt = SetOpenFilePrompt([this](QWidget*) {
            ++openAsked;
            return openAnswer;
        });
    }

    void TearDown() override
    {
        app.reset();
        SetOpenFilePrompt(previousPrompt);
    }

    // Runs InitInstance as a command line of `arguments` asks: New when
    // empty, else Open of the first.
    bool Start(std::vector<std::string> arguments = {})
    {
        app = std::make_unique<CVaultpryApp>();
        CCommandLineInfo commandLine;
        if (!arguments.empty()) {
            commandLine.m_nShellCommand = CCommandLineInfo::FileOpen;
            commandLine.m_strFileName = arguments.front();
        }
        const bool started = app->InitInstance(commandLine);
        if (started && frame()) {
            frame()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame()));
            frame()->GetViewCommands()->m_askExtractFolder = [this](const QString&) {
                const ViewSelection* asked = frame()->GetActiveSelection();
                extractedBy.push_back(asked == dirView()                 ? "tree"
                                      : asked == frame()->GetFilesView() ? "list"
                                                                         : "results");
                return extractAnswer;
            };
        }
        return started;
    }

    CMainFrame* frame() const { return app ? static_cast<CMainFrame*>(app->GetMainWnd()) : nullptr; }
    CVaultpryDoc* doc() const
    {
        return app && app->GetDocTemplate() ? static_cast<CVaultpryDoc*>(app->GetDocTemplate()->GetDocument())
                                            : nullptr;
    }
    CDirView* dirView() const { return frame()->GetDirView(); }
    CFilesView* filesView() const { return frame()->GetFilesView(); }

    // Clicks the folder VAULT in the tree, which makes the tree the active pane.
    void ClickVaultInTree()
    {
        const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
        const QModelIndex vault = dirView()->GetTreeModel()->index(0, 0, top);
        QTest::mouseClick(dirView()->viewport(), Qt::LeftButton, {}, dirView()->visualRect(vault).center());
    }

    // Waits until no extraction runs.
    bool WaitForCommands()
    {
        return WaitUntil([this] { return !frame()->GetViewCommands()->IsRunning(); });
    }

    // Presses `keys` where the keyboard focus is in the main window.
    void Press(const QKeySequence& keys)
    {
        QWidget* target = frame()->focusWidget() ? frame()->focusWidget() : frame();
        const QKeyCombination combination = keys[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    // The File menu's items as shown, after the menu has brought itself up to date.
    QStringList MenuTexts(int menuIndex)
    {
        QMenu* menu = frame()->GetMenu(menuIndex);
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    QString Native(const std::string& path) const { return QString::fromStdString(path); }

    TempDir dir;
    MessageRecorder messages;
    std::string demoPath;
    std::string otherPath;
    std::unique_ptr<CVaultpryApp> app;
    QString openAnswer;                       // File Open answers this (empty: Cancel)
    int openAsked = 0;                        // how often File Open asked
    std::optional<QString> extractAnswer;     // Extract dialogs answer this (nothing: Cancel)
    std::vector<std::string> extractedBy;     // which view's selection Extract asked about, in order
    OpenFilePrompt previousPrompt;
};
