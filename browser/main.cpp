// Vaultpry: the archive browser. Usage: Vaultpry [ARCHIVE]
#include <QApplication>
#include <csignal>

#include "VaultpryApp.h"
#include "framework/MessageBoxQt.h"

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A file-size limit is then a failed write, reported with its message,
    // instead of ending the program with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
    // Every message of the browser and its core is a modal box from now on.
    InstallGuiMessageBoxHandler();

    CVaultpryApp app;
    // QApplication has taken its own options out of argv; the rest is ours.
    if (!app.InitInstance(argc, argv))
        return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
