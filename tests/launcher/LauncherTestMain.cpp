// The launcher tests' main: the shared set-up of GUI tests, under the
// program's own names (its settings hold the game folder used last and the
// About addresses).
#include "GuiTestMain.h"
#include "LauncherSettings.h"

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, NameLauncherApplication);
}
