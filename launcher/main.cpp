// The launcher: one window over the game folder named on the command line,
// else the working folder, else the one used last.
#include <cstdio>
#include <memory>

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
    // one's back: it brings the first to the front instead. The folder is
    // claimed again whenever the window moves to another one.
    std::unique_ptr<SingleInstance> instance;
    TForm1* window = nullptr;
    auto claim = [&instance, &window](const QString& folder) {
        if (instance && instance->key() == SingleInstance::KeyFor(folder))
            return true;
        auto next = std::make_unique<SingleInstance>(folder);
        if (!next->TakeFolder())
            return false;
        QObject::connect(next.get(), &SingleInstance::raiseRequested, [&window] {
            if (!window)
                return;
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
        instance = std::move(next);
        return true;
    };
    if (!claim(gameFolder))
        return 0;
    TForm1 Form1(gameFolder, nullptr, claim);
    if (Form1.YieldedFolder())
        return 0;
    window = &Form1;
    Form1.show();
    return app.exec();
}
