// The browser tests' main: the shared set-up of GUI tests, under the
// program's own names.
#include <QCoreApplication>

#include "CommandLine.h"
#include "GuiTestMain.h"

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, [] {
        // As main() and start-up name the program, so that every plain
        // QSettings reads and writes Brenwick/Vaultpry.conf.
        NameApplication();
        QCoreApplication::setOrganizationName(QStringLiteral("Brenwick"));
    });
}
