// Archive names on screen and back.
#include <gtest/gtest.h>

#include "ArchiveText.h"

TEST(ArchiveText, EveryByteShowsAsItsCharacterAndReadsBackToItself)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const QString shown = ArchiveTextToQString(all);
    ASSERT_EQ(shown.size(), 255);
    EXPECT_EQ(shown.at(0x80 - 1), QChar(0x20AC));  // the euro sign
    EXPECT_EQ(shown.at(0xE9 - 1), QChar(0xE9));    // é
    EXPECT_EQ(shown.at(0x81 - 1), QChar(0x81));    // undefined bytes keep their value
    std::string back;
    ASSERT_TRUE(QStringToArchiveText(shown, back));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(QStringToArchiveText(QString::fromUtf8("\xE4\xB8\xAD"), back));
}
