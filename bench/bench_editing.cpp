// Timings of editing in Vaultpry's window, offscreen: the Edit menu's
// commands through the window's editor and undo stack, with the tree and
// the list filled again as the user sees them. Deleting the 10,000 selected
// rows of a folder is one command of 10,000 changes (each a step of the
// document, as the core's benchmark makes them) whose refill happens once;
// undoing and redoing it likewise. One delete in that folder shows what a
// single step costs with its refill of the 10,000-row list. Prints rows of
// the runner's Markdown table.
//   bench_editing ARCHIVE FOLDER
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include "CommandIds.h"
#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "FolderTreeModel.h"
#include "MainFrame.h"
#include "VaultpryDoc.h"

namespace {

// Selects the first tree item named `name`, depth first.
bool SelectTreeFolder(CDirView& tree, const QString& name, const QModelIndex& parent = QModelIndex())
{
    const FolderTreeModel* model = tree.GetTreeModel();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex item = model->index(row, 0, parent);
        if (model->GetItemText(item) == name) {
            tree.selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
            return true;
        }
        if (SelectTreeFolder(tree, name, item))
            return true;
    }
    return false;
}

// Runs command `id` in the window and lets it paint; its time in ms.
qint64 TimeCommand(CMainFrame& frame, int id)
{
    QElapsedTimer timer;
    timer.start();
    frame.OnCmdMsg(id);
    QApplication::processEvents();
    return timer.elapsed();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_editing ARCHIVE FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    CVaultpryDoc doc;
    CMainFrame frame(doc);
    frame.resize(1000, 700);
    frame.show();
    QApplication::processEvents();
    if (!doc.OnOpenDocument(argv[1]) || !SelectTreeFolder(*frame.GetDirView(), QString::fromUtf8(argv[2]))) {
        std::fprintf(stderr, "bench_editing: no folder %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    CFilesView& list = *frame.GetFilesView();
    frame.SetActiveView(&list);
    QApplication::processEvents();
    const int rows = list.model()->rowCount();

    // One file: a step and its refill.
    list.selectionModel()->setCurrentIndex(list.model()->index(rows / 2, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const qint64 deleteOneMs = TimeCommand(frame, cmd::ID_EDIT_DELETE);
    const qint64 undoOneMs = TimeCommand(frame, cmd::ID_EDIT_UNDO);

    list.selectAll();
    const int selected = static_cast<int>(list.selectionModel()->selectedRows().size());
    const qint64 deleteMs = TimeCommand(frame, cmd::ID_EDIT_DELETE);
    const int left = list.model()->rowCount();
    const qint64 undoMs = TimeCommand(frame, cmd::ID_EDIT_UNDO);
    const int back = list.model()->rowCount();
    const qint64 redoMs = TimeCommand(frame, cmd::ID_EDIT_REDO);
    if (left != 0 || back != rows || list.model()->rowCount() != 0) {
        std::fprintf(stderr, "bench_editing: %d rows, %d after the delete, %d after the undo\n", rows, left, back);
        return 1;
    }

    const QLocale english(QLocale::English);
    const QString count = english.toString(selected);
    const QString shown = english.toString(rows);
    std::printf(
        "| Vaultpry: delete one file of a %s-row folder, the list filled again | %lld ms | undo: %lld ms | | "
        "well under 1 s |\n",
        qPrintable(shown), static_cast<long long>(deleteOneMs), static_cast<long long>(undoOneMs));
    std::printf(
        "| Vaultpry: delete %s selected files (%s changes, one undo step), views filled again | %lld ms | | | "
        "under 1 s |\n",
        qPrintable(count), qPrintable(count), static_cast<long long>(deleteMs));
    std::printf("| Vaultpry: undo them | %lld ms | redo them: %lld ms | | under 1 s |\n",
                static_cast<long long>(undoMs), static_cast<long long>(redoMs));
    return 0;
}
