// In-process browser timings on a large archive, offscreen: opening it and
// filling the tree, showing one big folder in the list, then narrowing that
// folder with the filter as a user types it and sorting it by name; finding
// files in all folders as a user types; and the preview's reading and
// decoding of a 1 MiB text and a 640 x 480 PCX picture; and, given an archive
// of text, All folders' "Containing text" over it for a text in none of its
// files. Prints rows of the runner's Markdown table.
//   bench_browser ARCHIVE FOLDER [TEXT_ARCHIVE]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QSplitter>
#include <QTemporaryFile>

#include "ContentScan.h"
#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "FindAnywhereView.h"
#include "FindResultsModel.h"
#include "PreviewLoader.h"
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

// A 640 x 480 PCX of 8 bits with its palette, run-length encoded, with
// pixels that change often enough that the runs stay short.
std::string PcxPicture()
{
    std::string pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = static_cast<char>(639 & 0xFF);
    pcx[9] = static_cast<char>(639 >> 8);
    pcx[10] = static_cast<char>(479 & 0xFF);
    pcx[11] = static_cast<char>(479 >> 8);
    pcx[65] = 1;
    pcx[66] = static_cast<char>(640 & 0xFF);
    pcx[67] = static_cast<char>(640 >> 8);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640;) {
            const auto value = static_cast<unsigned char>((x / 3 + y * 7) & 0xFF);
            int run = 1;
            while (x + run < 640 && run < 3 && static_cast<unsigned char>(((x + run) / 3 + y * 7) & 0xFF) == value)
                ++run;
            if (run > 1 || value >= 0xC0)
                pcx += static_cast<char>(0xC0 | run);
            pcx += static_cast<char>(value);
            x += run;
        }
    }
    pcx += '\x0C';
    for (int i = 0; i < 256; ++i)
        pcx += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
    return pcx;
}

// The median time in milliseconds (fractional) of loading `bytes` as the
// preview of a file named `name`, over `runs` loads.
double MedianPreviewMs(const std::string& name, const std::string& bytes, int runs)
{
    QTemporaryFile file;
    if (!file.open() ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return -1;
    file.flush();
    PreviewRequest request{ArchiveSource::Open(file.fileName().toStdString()).source, name, 0,
                           static_cast<std::uint32_t>(bytes.size())};
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const PreviewContent content = LoadPreview(request);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!content.problem.isEmpty())
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_browser ARCHIVE FOLDER [TEXT_ARCHIVE]\n");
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
    filesView->OnHeaderClicked(FileListModel::NameColumn);
    QApplication::processEvents();
    const qint64 sortMs = timer.elapsed();

    // "All folders": the same text typed over every file of the archive.
    FindAnywhereView findView;
    findView.SetArchive(doc.m_pArchive.get());
    timer.restart();
    findView.Prepare();
    const qint64 prepareMs = timer.elapsed();
    qint64 slowestFindMs = 0;
    int found = 0;
    for (int length = 1; length <= typed.size(); ++length) {
        timer.restart();
        findView.Search(typed.left(length));
        QApplication::processEvents();
        slowestFindMs = std::max(slowestFindMs, timer.elapsed());
        found = findView.GetResultsModel()->rowCount();
    }

    std::string text;
    while (text.size() < (1u << 20))
        text += "[Unit" + std::to_string(text.size()) + "]\nname=Lancer\nspeed=4\narmour=12\n";
    text.resize(1u << 20);
    const double textMs = MedianPreviewMs("units.ini", text, 9);
    const double pcxMs = MedianPreviewMs("title.pcx", PcxPicture(), 9);

    // "Containing text" as the results view runs it, from the start of the
    // scan to its Finished on the user-interface thread.
    qint64 scanMs = -1;
    std::uint64_t scanned = 0;
    if (argc == 4) {
        const CArchiveFile textArchive(argv[3]);
        ContentScan scan;
        QEventLoop loop;
        QObject::connect(&scan, &ContentScan::Finished, &loop, &QEventLoop::quit);
        timer.restart();
        scan.Start(textArchive, "Veridane");
        loop.exec();
        scanMs = timer.elapsed();
        scanned = scan.GetProgress().bytesDone;
    }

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
    std::printf(
        "| Vaultpry: All folders over %s entries as \"123\" is typed (%s found), slowest key | %lld ms | | | under 100 "
        "ms |\n",
        qPrintable(english.toString(entries)), qPrintable(english.toString(found)),
        static_cast<long long>(slowestFindMs));
    std::printf("| Vaultpry: All folders switched on: fold %s names once | %lld ms | | | well under 1 s |\n",
                qPrintable(english.toString(entries)), static_cast<long long>(prepareMs));
    std::printf("| Vaultpry: preview of a 1 MiB text (read and decode) | %.1f ms | | | under 50 ms |\n", textMs);
    std::printf("| Vaultpry: preview of a 640 x 480 PCX picture (read and decode) | %.1f ms | | | under 50 ms |\n",
                pcxMs);
    if (scanMs >= 0) {
        const double mb = static_cast<double>(scanned) / 1e6;
        std::printf(
            "| Vaultpry: Containing text over a %llu MiB archive of text, not found | %lld ms: %.0f MB/s | | | at "
            "least 500 MB/s |\n",
            static_cast<unsigned long long>(scanned >> 20), static_cast<long long>(scanMs),
            scanMs > 0 ? mb / (static_cast<double>(scanMs) / 1000) : 0.0);
    }
    return 0;
}
