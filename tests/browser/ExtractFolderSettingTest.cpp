// The extraction folder: the profile over QSettings and the application
// object's load, Options and store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "AboutSettings.h"
#include "VaultpryApp.h"
#include "framework/Profile.h"
#include "framework/RecentFileList.h"

namespace {

// Checks that the chosen extraction folder survives from one run to the next and that memory and
// profile agree about it. StartRun() plays the start of the program: it makes a new application
// object, hooks its folder question and loads the setting. A test then sets the answer, calls
// OnOptions() and compares m_strExtractDir with what Stored() reads back. The tests share one
// settings file, so the Settings group is emptied before each.
class ExtractFolderSettingTest : public testing::Test {
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("Settings")); }
    // A test may take the organisation name away (no profile); the others
    // need it back.
    void TearDown() override { QCoreApplication::setOrganizationName(QStringLiteral("Brenwick")); }

    // Starts a run: a new application object that loads the setting.
    void StartRun()
    {
        // Assigning make_unique alone would build the new object while the old one still lived.
        // AfxGetApp() hands out a single object, so the old one goes first.
        app.reset();
        app = std::make_unique<CVaultpryApp>();
        // The hook belongs to the application object and must be set again on each new one. It
        // reads answer when called, so a test may set it after StartRun().
        app->m_askOptionsFolder = [this](const QString& proposal) {
            proposals.push_back(proposal);
            return answer;
        };
        app->LoadExtractDir();
    }

    static QString Stored()
    {
        // The default tells a missing key from a stored empty string, which would otherwise both
        // read as "".
        return QSettings().value(QStringLiteral("Settings/ExtractDir"), QStringLiteral("<absent>")).toString();
    }

    std::unique_ptr<CVaultpryApp> app;
    // No value stands for Cancel; an empty string is an OK with nothing typed.
    std::optional<QString> answer;
    std::vector<QString> proposals;
};

TEST_F(ExtractFolderSettingTest, ProfileValuesLiveUnderTheCompanyAndApplication)
{
    EXPECT_EQ(GetProfileString("Settings", "ExtractDir", "default"), "default");
    EXPECT_TRUE(WriteProfileString("Settings", "ExtractDir", "/some/where"));
    EXPECT_EQ(GetProfileString("Settings", "ExtractDir", "default"), "/some/where");
    const QString file = QSettings().fileName();
    EXPECT_TRUE(file.endsWith("/Brenwick/Vaultpry.conf")) << file.toStdString();
    EXPECT_TRUE(QFile::exists(file));

    // Before a key is named there is no profile.
    QCoreApplication::setOrganizationName(QString());
    // The value written above is still in the file, yet the default comes back.
    EXPECT_EQ(GetProfileString("Settings", "ExtractDir", "default"), "default");
    EXPECT_FALSE(WriteProfileString("Settings", "ExtractDir", "/else"));
}

TEST_F(ExtractFolderSettingTest, AFileWrittenByAnEarlierVersionIsRead)
{
    // The settings file as earlier versions left it, written as plain text:
    // same place, same groups and keys.
    const QString file = QSettings().fileName();
    ASSERT_TRUE(file.endsWith("/Brenwick/Vaultpry.conf")) << file.toStdString();
    {
        // The folder may not exist yet if no setting has been written on this machine.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        // The file object's scope closes it, so the text is on disk before StartRun() reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(
            "[About]\nLinkText=https://old.example.test/page.html\n\n"
            "[Recent%20File%20List]\nFile1=/old/one.dat\n\n"
            "[Settings]\nExtractDir=/from/an/earlier/run\n");
    }
    StartRun();
    EXPECT_EQ(app->m_strExtractDir, "/from/an/earlier/run");
    EXPECT_EQ(LoadAboutTexts().linkText, "https://old.example.test/page.html");
    RecentFileList recent(4);
    recent.ReadList();
    ASSERT_EQ(recent.GetCount(), 1);
    EXPECT_EQ(recent[0], "/old/one.dat");
    // SetUp() removes only the Settings group; the other two groups written here would stay for
    // later tests.
    QSettings().clear();
}

TEST_F(ExtractFolderSettingTest, FirstRunStartsEmptyAndStoresNothingUntilOptionsOk)
{
    StartRun();
    EXPECT_EQ(AfxGetApp(), app.get());
    EXPECT_EQ(app->m_strExtractDir, "");
    EXPECT_EQ(ExtractFolderProposal(), "");
    // Loading must not write the empty default back.
    EXPECT_EQ(Stored(), "<absent>");

    answer = QStringLiteral("/home/me/extracted/");
    app->OnOptions();
    EXPECT_EQ(proposals, std::vector<QString>{""});
    EXPECT_EQ(app->m_strExtractDir, "/home/me/extracted/");  // as typed
    EXPECT_EQ(Stored(), "/home/me/extracted/");
}

TEST_F(ExtractFolderSettingTest, CancelChangesNeitherMemoryNorProfile)
{
    WriteProfileString("Settings", "ExtractDir", "/kept");
    StartRun();
    answer.reset();
    app->OnOptions();
    EXPECT_EQ(proposals, std::vector<QString>{"/kept"});
    EXPECT_EQ(app->m_strExtractDir, "/kept");
    EXPECT_EQ(Stored(), "/kept");
}

TEST_F(ExtractFolderSettingTest, AnEmptyFolderIsStoredAndAValueOutlivesTheRun)
{
    StartRun();
    answer = QStringLiteral("/next/run");
    app->OnOptions();
    // The first object is gone here, so the folder can only come from the profile.
    StartRun();
    EXPECT_EQ(app->m_strExtractDir, "/next/run");
    EXPECT_EQ(ExtractFolderProposal(), "/next/run");

    answer = QString();
    app->OnOptions();
    // An empty m_strExtractDir would look the same if the key were missing; this shows it was
    // stored.
    EXPECT_EQ(Stored(), "");
    StartRun();
    EXPECT_EQ(app->m_strExtractDir, "");
}

TEST_F(ExtractFolderSettingTest, AFailedWriteStillChangesTheFolderForThisRun)
{
    StartRun();
    // Taken away only after the load, so just the write is affected.
    QCoreApplication::setOrganizationName(QString());  // nowhere to write
    answer = QStringLiteral("/memory/only");
    app->OnOptions();
    EXPECT_EQ(app->m_strExtractDir, "/memory/only");
    EXPECT_EQ(Stored(), "<absent>");
}

TEST(VaultpryApp, OneObjectIsReachedThroughAfxGetAppWhileItLives)
{
    // A plain TEST without the fixture, so no application object exists at this point.
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CVaultpryApp app;
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(ExtractFolderProposal(), "");
}

}  // namespace
