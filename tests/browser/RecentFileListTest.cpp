// The recent-file list: order, limit, menu texts and the profile round trip.
#include <gtest/gtest.h>

#include "framework/Profile.h"
#include "framework/RecentFileList.h"

namespace {

TEST(RecentFileListTest, NewestFirstWithoutRepeatsAndAtMostFour)
{
    RecentFileList list;
    // Adding /b.dat again moves it to the front instead of repeating it: c, b, a becomes b, c, a.
    // Then /d.dat gives d, b, c, a, and /e.dat pushes the oldest, /a.dat, off the end of the four.
    for (const char* path : {"/a.dat", "/b.dat", "/c.dat", "/b.dat", "/d.dat", "/e.dat"})
        list.Add(QString::fromUtf8(path));
    EXPECT_EQ(list.Entries(), (QStringList{"/e.dat", "/d.dat", "/b.dat", "/c.dat"}));
    list.Remove(1);
    // Index 7 is past the three entries left, and the call has to change nothing.
    list.Remove(7);
    EXPECT_EQ(list.Entries(), (QStringList{"/e.dat", "/b.dat", "/c.dat"}));
}

TEST(RecentFileListTest, MenuTextsNumberTheEntriesAndKeepAmpersands)
{
    RecentFileList list;
    list.Add(QStringLiteral("/games/R&D/b.dat"));
    list.Add(QStringLiteral("/games/a.dat"));
    EXPECT_EQ(list.GetMenuText(0), QStringLiteral("&1 /games/a.dat"));
    // Qt menus read a single ampersand as the mark of the shortcut key, so the one in the path is
    // doubled while the one before the number stays single.
    EXPECT_EQ(list.GetMenuText(1), QStringLiteral("&2 /games/R&&D/b.dat"));
}

TEST(RecentFileListTest, StoredUnderRecentFileListAsFile1ToFile4)
{
    RecentFileList list;
    for (const char* path : {"/1.dat", "/2.dat", "/3.dat"})
        list.Add(QString::fromUtf8(path));
    list.WriteList();
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")), QStringLiteral("/3.dat"));
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File3")), QStringLiteral("/1.dat"));

    // The second write is shorter than the first, which had filled File3, so the reread also shows
    // that no third entry is left over.
    list.Remove(0);
    list.WriteList();
    RecentFileList reread;
    reread.ReadList();
    EXPECT_EQ(reread.Entries(), (QStringList{"/2.dat", "/1.dat"}));

    RecentFileList().WriteList();  // leave the profile empty for the next test
}

}  // namespace
