// The browser tests' main: one QApplication for every test, and settings
// written to a throw-away folder instead of the user's configuration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "CommandLine.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Created before the application so that nothing reads the real
    // configuration folder, not even at start-up.
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 2;
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome.path());
    // The program's names, as its main() and start-up set them, so that every
    // plain QSettings reads and writes Brenwick/Vaultpry.conf.
    NameApplication();
    QCoreApplication::setOrganizationName(QStringLiteral("Brenwick"));
    return RUN_ALL_TESTS();
}
