// The launcher tests' main: the shared set-up of GUI tests, under the
// program's own names (its settings hold the game folder used last and the
// About addresses), with the folder chooser answering "cancel".
#include <QTemporaryDir>

#include "GameFolderChooser.h"
#include "GuiTestMain.h"
#include "LauncherSettings.h"
#include "SwitchRecord.h"

int main(int argc, char** argv)
{
    QTemporaryDir records;
    return RunGuiTests(argc, argv, [&records] {
        NameLauncherApplication();
        // The launcher's records of the tests' folders, never the user's.
        SetSwitchRecordFolder(records.path());
        // A test that wants the folder chooser answers it; no other test
        // may wait for a dialog.
        SetGameFolderChooser([](QWidget*, const QString&) { return QString(); });
    });
}
