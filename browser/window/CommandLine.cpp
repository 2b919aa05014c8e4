#include "CommandLine.h"

#include <QCoreApplication>

#include "Version.h"

void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vaultpry"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VAULTPRY_VERSION));
}

void DescribeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Browses a Vaultpry archive and extracts files from it."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("ARCHIVE"),
                                 QStringLiteral("The archive to open. Without it the browser starts empty."),
                                 QStringLiteral("[ARCHIVE]"));
}

std::optional<CCommandLineInfo> CommandLineInfoOf(const QCommandLineParser& parser, int argc, const char* const* argv)
{
    const QStringList archives = parser.positionalArguments();
    if (archives.size() > 1)
        return std::nullopt;
    CCommandLineInfo info;
    if (archives.isEmpty())
        return info;
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    // The parser holds decoded text; the argument it came from holds the
    // name's own bytes. Options never equal it, and an argument after "--"
    // comes last, so the last match is the one.
    info.m_strFileName = archives.front().toLocal8Bit().toStdString();
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == archives.front()) {
            info.m_strFileName = argv[i];
            break;
        }
    }
    return info;
}
