// Writes the application icon as PNG files for the desktop's icon theme:
// IconWriter OUTPUT_DIR SIZE... gives OUTPUT_DIR/<size>/vaultpry.png.
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "ToolbarPictures.h"

// Returns 0 when every size was written, 2 for bad arguments and 1 when a folder or file cannot be
// written. Sizes are handled in turn, so icons made before a failure stay.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text such as "abc", which is refused here; "48px" counts as 48.
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "bad size %s\n", argv[i]);
            return 2;
        }
        const QString folder = outputDir + QStringLiteral("/%1").arg(size);
        if (!QDir().mkpath(folder) || !pictures::AppIconImage(size).save(folder + QStringLiteral("/vaultpry.png"))) {
            std::fprintf(stderr, "cannot write the %d-pixel icon under %s\n", size, argv[1]);
            return 1;
        }
    }
    return 0;
}
