// In-process browser timings on a large archive, offscreen: opening it and
// filling the tree, showing one big folder in the list, then narrowing that
// folder with the filter as a user types it and sorting it by name. Prints
// rows of the runner's Markdown table.
//   bench_browser ARCHIVE FOLDER
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSplitter>
#include <algorithm>
#include <cstdio>

#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "VaultpryDoc.h"

namespace {

qlonglong CountFolders(const CArchiveFolder* folder)
{
    qlonglong count = 1;
    for (const CArchiveFolder* sub : folder->m_subFolders)
        count += CountFolders(sub);
    return count;
}

qlonglong CountFolders(const CVaultpryDoc& doc)
{
    const CArchiveFolder* root = doc.m_pArchive ? doc.m_pArchive->GetRootFolder() : nullptr;
    return root ? CountFolders(root) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_browser ARCHIVE FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    CVaultpryDoc doc;
    QSplitter splitter;
    new CDirView(&doc, &splitter);  // the splitter owns the panes
    auto* filesView = new CFilesView(&doc, &splitter);
    splitter.resize(1000, 700);
    splitter.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    doc.OnOpenDocument(argv[1]);
    QApplication::processEvents();
    const qint64 openMs = timer.elapsed();

    timer.restart();
    filesView->ShowFolder(QString::fromUtf8(argv[2]));
    QApplication::processEvents();
    const qint64 showMs = timer.elapsed();
    const int shownRows = filesView->model()->rowCount();

    // Typing "123" into the filter: one narrowing per key, the first over
    // every row; the slowest key is what the user waits for.
    qint64 slowestKeyMs = 0;
    const QString typed = QStringLiteral("123");
    for (int length = 1; length <= typed.size(); ++length) {
        timer.restart();
        filesView->SetFilter(typed.left(length));
        QApplication::processEvents();
        slowestKeyMs = std::max(slowestKeyMs, timer.elapsed());
    }
    const int filteredRows = filesView->model()->rowCount();
    filesView->SetFilter(QString());
    QApplication::processEvents();

    timer.restart();
    filesView->OnHeaderClicked(CFileListModel::NameColumn);
    QApplication::processEvents();
    const qint64 sortMs = timer.elapsed();

    const QLocale english(QLocale::English);
    const auto entries = doc.m_pArchive ? static_cast<qlonglong>(doc.m_pArchive->GetEntries().size()) : 0;
    std::printf("| Vaultpry: open %s entries and fill the tree (%s folders) | %lld ms | | | well under 1 s |\n",
                qPrintable(english.toString(entries)), qPrintable(english.toString(CountFolders(doc))),
                static_cast<long long>(openMs));
    std::printf("| Vaultpry: show a folder of %s files in the list | %lld ms | | | well under 1 s |\n",
                qPrintable(english.toString(shownRows)), static_cast<long long>(showMs));
    std::printf("| Vaultpry: filter that folder as \"123\" is typed (%s rows left), slowest key | %lld ms | | | well under 1 s |\n",
                qPrintable(english.toString(filteredRows)), static_cast<long long>(slowestKeyMs));
    std::printf("| Vaultpry: sort that folder by name | %lld ms | | | well under 1 s |\n",
                static_cast<long long>(sortMs));
    return 0;
}
