// The main of the runner's tests built alone (runner_tests): the shared
// set-up of GUI tests, under the program's own organisation name.
#include <QCoreApplication>

#include "GuiTestMain.h"

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, [] { QCoreApplication::setOrganizationName(QStringLiteral("Brenwick")); });
}
