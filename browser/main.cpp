// Vaultpry: the archive browser. Usage: Vaultpry [--help] [--version] [ARCHIVE]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QCommandLineParser>

#include "CommandLine.h"
#include "ExtractionQuestions.h"
#include "SessionFolder.h"
#include "VaultpryApp.h"
#include "framework/MessageBoxQt.h"

namespace {

// True when the arguments ask only for text: --help or --version (before a "--").
bool AsksForTextOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            return false;
        for (const char* option : {"--help", "-h", "-?", "--help-all", "--version", "-v"}) {
            if (std::strcmp(argument, option) == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A file-size limit is then a failed write, reported with its message,
    // instead of ending the program with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (AsksForTextOnly(argc, argv)) {
        // Without a window system a QApplication cannot start, and none is
        // needed to print the usage or the version.
        QCoreApplication textOnly(argc, argv);
        NameApplication();
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(textOnly);  // prints and ends the program
        return 0;
    }
    QApplication application(argc, argv);
    NameApplication();

    // --help, --version and an unknown option end the program here.
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(application);
    // QApplication has taken its own options out of argv; the rest is ours.
    const std::optional<CCommandLineInfo> commandLine = CommandLineInfoOf(parser, argc, argv);
    if (!commandLine) {
        std::fprintf(stderr, "Vaultpry: give at most one archive (see Vaultpry --help)\n");
        return 1;
    }

    // Every message of the browser and its core is a modal box from now on.
    InstallGuiMessageBoxHandler();
    InstallExtractionQuestionBoxes();

    // Files left for Open or a drag by a Vaultpry that was killed.
    RemoveStaleSessionFolders();

    CVaultpryApp app;
    if (!app.InitInstance(*commandLine))
        return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    RemoveSessionFolder();
    return result;
}
