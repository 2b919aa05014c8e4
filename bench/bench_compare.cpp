// In-process timing of Compare With... in Vaultpry, offscreen: the archive
// NEW shown, then OLD read and compared with it and the result laid over the
// tree and the list (what the user waits for under the wait cursor), and
// Differences only switched on. Prints rows of the runner's Markdown table.
//   bench_compare OLD NEW
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSplitter>

#include "ArchiveComparison.h"
#include "ComparisonController.h"
#include "DirView.h"
#include "FilesView.h"
#include "VaultpryDoc.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_compare OLD NEW\n");
        return 2;
    }
    QApplication app(argc, argv);
    CVaultpryDoc doc;
    QSplitter splitter;
    auto* tree = new CDirView(&doc, &splitter);  // the splitter owns the panes
    auto* list = new CFilesView(&doc, &splitter);
    splitter.resize(1000, 700);
    splitter.show();
    ComparisonController comparison(doc, *tree, *list);
    doc.OnOpenDocument(argv[2]);
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    const bool compared = comparison.CompareWith(argv[1]);
    QApplication::processEvents();
    const qint64 compareMs = timer.elapsed();
    if (!compared || !comparison.GetComparison()) {
        std::fprintf(stderr, "bench_compare: the comparison did not run\n");
        return 1;
    }
    const ArchiveComparison::Counts counts = comparison.GetComparison()->GetCounts();

    timer.restart();
    comparison.SetDifferencesOnly(true);
    QApplication::processEvents();
    const qint64 onlyMs = timer.elapsed();

    const QByteArray changed = QLocale(QLocale::English).toString(static_cast<qulonglong>(counts.changed)).toUtf8();
    std::printf(
        "| Vaultpry: Compare With... of two 1,000,000-entry archives (%s changed), read, compared and marked | "
        "%lld ms | | | under 2 s |\n",
        changed.constData(), static_cast<long long>(compareMs));
    std::printf("| Vaultpry: Differences only switched on | %lld ms | | | well under 1 s |\n",
                static_cast<long long>(onlyMs));
    return 0;
}
