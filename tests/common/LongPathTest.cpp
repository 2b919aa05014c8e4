// The \\?\ form of full paths, and back.
#include <gtest/gtest.h>

#include <string>

#include "LongPath.h"

namespace {

TEST(LongPathTest, FullPathsTakeTheLongFormAndGiveItBack)
{
    const struct {
        const wchar_t* full;
        const wchar_t* longForm;
    } cases[] = {
        {LR"(C:\Games\Data)", LR"(\\?\C:\Games\Data)"},
        {LR"(\\server\share\mods)", LR"(\\?\UNC\server\share\mods)"},
        {LR"(\\?\C:\already)", LR"(\\?\C:\already)"},
        {LR"(\\?\UNC\server\share)", LR"(\\?\UNC\server\share)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongPathForm(c.full), c.longForm);
        // Taking the prefix off and putting it back must lose nothing: \\?\UNC\server\share\mods
        // shortens to \\server\share\mods, which has to regain its UNC part and not be taken for a
        // drive path.
        EXPECT_EQ(LongPathForm(ShortPathForm(c.longForm)), c.longForm);
    }
    EXPECT_EQ(ShortPathForm(LR"(\\?\C:\Games\Data)"), LR"(C:\Games\Data)");
    EXPECT_EQ(ShortPathForm(LR"(\\?\UNC\server\share)"), LR"(\\server\share)");
    // A path without the prefix comes back unchanged, so callers need not check the form first.
    EXPECT_EQ(ShortPathForm(LR"(D:\plain)"), LR"(D:\plain)");
}

}  // namespace
