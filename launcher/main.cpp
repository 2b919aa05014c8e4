// The launcher: one window over the game folder named on the command line,
// else the working folder, else the one used last.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "LauncherArt.h"
#include "LauncherSettings.h"
#include "SingleInstance.h"
#include "TForm1.h"
#include "Version.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    NameLauncherApplication();
    QApplication::setApplicationVersion(QStringLiteral(VAULTPRY_VERSION));
    app.setWindowIcon(LauncherIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Switches the Veridane modification on and off in the game's folder and starts the game."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("GAME_FOLDER"),
                                 QStringLiteral("The game's folder, where sun.exe lies. Without it: the working "
                                                "folder when it holds sun.exe, else the folder used last."),
                                 QStringLiteral("[GAME_FOLDER]"));
    parser.process(app);
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) {
        std::fprintf(stderr, "veridane-launcher: give at most one game folder (see veridane-launcher --help)\n");
        return 1;
    }

    const QString gameFolder = ChooseGameFolder(folders.value(0), QDir::currentPath());
    // A second launcher on the same folder would switch behind the first
    // one's back: it brings the first to the front instead.
    SingleInstance instance(gameFolder);
    if (!instance.TakeFolder())
        return 0;
    TForm1 Form1(gameFolder);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &Form1, [&Form1] {
        Form1.showNormal();
        Form1.raise();
        Form1.activateWindow();
    });
    Form1.show();
    return app.exec();
}
