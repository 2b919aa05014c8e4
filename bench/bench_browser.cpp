// In-process browser timings on a large archive, offscreen: opening it and
// filling the tree, then showing one big folder in the list. Prints rows of
// the runner's Markdown table.
//   bench_browser ARCHIVE FOLDER
#include <QApplication>
#include <QElapsedTimer>
#include <QSplitter>
#include <cstdio>

#include "DirView.h"
#include "FilesView.h"
#include "VaultpryDoc.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_browser ARCHIVE FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    CVaultpryDoc doc;
    QSplitter splitter;
    auto* dirView = new CDirView(&doc, &splitter);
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

    std::printf("| open %zu entries and fill the tree (browser) | %lld ms | | | well under 1 s |\n",
                doc.m_pArchive ? doc.m_pArchive->m_entries.size() : 0, static_cast<long long>(openMs));
    std::printf("| ShowFolder of a folder with %d rows | %lld ms | | | well under 1 s |\n",
                filesView->model()->rowCount(), static_cast<long long>(showMs));
    return 0;
}
