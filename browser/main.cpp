// Vaultpry: the archive browser. Usage: Vaultpry [ARCHIVE]
#include <QApplication>

#include "VaultpryApp.h"
#include "framework/MessageBoxQt.h"

int main(int argc, char** argv)
{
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
