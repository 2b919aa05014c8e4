#pragma once
// The two panes side by side on one document, with a small archive
// "Demo.dat" open:
//
//   TOP.TXT                      (top-level file: in no folder)
//   DATA/
//     MAPS/   DEEP/deep.bin  m1.map (1023 bytes)  shared.txt "from maps"
//     MAPS2/  OLD/old.map    m2.map (1024 bytes)
//     readme.txt (empty)
//     SOUND/  DATA/INNER/    DATA/snd.wav         shared.txt "from sound"
//     Café€/  ü.txt                                (Windows-1252 names)
//
// The panes are wired as the main window wires them, with the All folders
// results beside them and the window's commands (`commands`) to run on any
// of the three. Every Extract dialog proposes `proposal`, is answered from
// `answer` (nothing: Cancel), and the proposals it was given are kept;
// messages are recorded.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QModelIndex>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>

#include "ArchiveBuilder.h"
#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "FindAnywhereView.h"
#include "FolderTreeModel.h"
#include "MainFrame.h"
#include "MessageRecorder.h"
#include "PaneTestSupport.h"
#include "ReplacedHandler.h"
#include "TestSupport.h"
#include "VaultpryDoc.h"
#include "ViewCommands.h"

inline std::vector<ArchiveNode> DemoArchiveTree()
{
    return {
        FileNode("TOP.TXT", "top"),
        FolderNode("DATA",
                   {
                       FolderNode("MAPS", {FolderNode("DEEP", {FileNode("deep.bin", "deep!")}),
                                           FileNode("m1.map", std::string(1023, 'a')),
                                           FileNode("shared.txt", "from maps")}),
                       FolderNode("MAPS2", {FolderNode("OLD", {FileNode("old.map", "old")}),
                                            FileNode("m2.map", std::string(1024, 'b'))}),
                       FileNode("readme.txt", ""),
                       FolderNode("SOUND", {FolderNode("DATA", {FolderNode("INNER", {}), FileNode("snd.wav", "snd")}),
                                            FileNode("shared.txt", "from sound")}),
                       FolderNode("Caf\xE9\x80", {FileNode("\xFC.txt", "accented")}),
                   }),
    };
}

class PaneFixture : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFileBytes(dir / "Demo.dat", BuildArchiveBytes(DemoArchiveTree()));
        window.resize(700, 500);
        dirView = new CDirView(&doc, &window);
        filesView = new CFilesView(&doc, &window);
        dirView->setGeometry(0, 0, 250, 500);
        filesView->setGeometry(250, 0, 450, 500);
        findView = new FindAnywhereView(&window);
        findView->hide();
        CMainFrame::ConnectPanes(dirView, filesView);
        commands = new ViewCommands(&window);
        commands->m_proposeExtractFolder = [this] { return proposal; };
        commands->m_askExtractFolder = [this](const QString& shown) {
            proposals.push_back(shown);
            return answer;
        };
        QObject::connect(filesView, &CFilesView::EntryOpenRequested, commands,
                         [this](const CArchiveEntry* entry) { commands->Open(*filesView, entry); });
        window.show();
        ASSERT_TRUE(doc.OnOpenDocument(dir / "Demo.dat"));
        findView->SetArchive(filesView->m_pArchive);
        ASSERT_TRUE(messages.messages().empty());
    }

    // The window's Extract on `view`'s selection, until its job has ended.
    void Extract(const ViewSelection& view)
    {
        commands->Extract(view);
        EXPECT_TRUE(WaitUntil([this] { return !commands->IsRunning(); }));
    }

    FolderTreeModel& tree() { return *dirView->GetTreeModel(); }
    FileListModel& list() { return *filesView->GetListModel(); }

    // The tree item reached from the top item through the named folders.
    QModelIndex TreeItem(std::initializer_list<const char*> path)
    {
        QModelIndex item = tree().index(0, 0);
        for (const char* name : path) {
            QModelIndex found;
            for (int row = 0; row < tree().rowCount(item); ++row) {
                if (tree().GetItemText(tree().index(row, 0, item)) == QString::fromUtf8(name))
                    found = tree().index(row, 0, item);
            }
            EXPECT_TRUE(found.isValid()) << name;
            item = found;
        }
        return item;
    }

    void SelectInTree(const QModelIndex& item)
    {
        dirView->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    }

    // The list's rows as "name|size|type|image".
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list().rowCount(); ++row) {
            std::string text;
            for (int column = 0; column < FileListModel::ColumnCount; ++column)
                text += list().GetItemText(row, column).toStdString() + "|";
            const QIcon icon = list().data(list().index(row, 0), Qt::DecorationRole).value<QIcon>();
            const QImage picture = icon.pixmap(16, 16).toImage();
            text += picture == filesView->m_smallImages.GetImage(CFilesView::FolderImage).toImage() ? "folder"
                    : picture == filesView->m_smallImages.GetImage(CFilesView::FileImage).toImage() ? "file"
                                                                                                 : "?";
            rows.push_back(text);
        }
        return rows;
    }

    TempDir dir;
    MessageRecorder messages;
    CVaultpryDoc doc;
    QWidget window;
    CDirView* dirView = nullptr;
    CFilesView* filesView = nullptr;
    FindAnywhereView* findView = nullptr;
    ViewCommands* commands = nullptr;
    QString proposal;
    std::optional<QString> answer;
    std::vector<QString> proposals;
};

// Panes whose Extract dialog answers with the empty folder "out", and a way
// to select list rows by number.
class PaneExtractFixture : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        std::filesystem::create_directory(dir / "out");
        answer = QString::fromStdString(dir / "out");
    }

    void SelectRows(std::initializer_list<int> rows)
    {
        filesView->clearSelection();
        for (int row : rows)
            filesView->selectionModel()->select(list().index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};
