/*
 * Prepares platform, settings folder and application in the order Qt needs, then runs the tests.
 */
#include "GuiTestMain.h"

#include <cstdlib>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int RunGuiTests(int argc, char** argv, const std::function<void()>& nameApplication)
{
    // Takes GoogleTest's own flags out of argv before QApplication sees it.
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Set before the application exists, so that nothing reads the real
    // configuration folder, not even at start-up.
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 2;
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);

    // Declared after configHome and so destroyed before it, while the settings folder still
    // exists.
    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome.path());
    nameApplication();
    return RUN_ALL_TESTS();
}
