// Names every system holds as written: the rule `vpry pack` keeps to and
// extraction on Windows enforces.
#include <gtest/gtest.h>

#include "PortableName.h"

namespace {

// Runs IsPortableName over a table of names and the answers expected. Device names are refused in
// upper or lower case and also before a dot, even with a space between, as in "NUL .txt"; longer
// names such as CONSOLE or COM10 pass. Bytes above 7F pass in either encoding, while control
// characters and a dot or space at the end do not.
TEST(IsPortableName, DevicesTrailingDotsAndSpacesAndReservedCharacters)
{
    const struct {
        const char* name;
        bool portable;
    } cases[] = {
        {"README.TXT", true},
        {"caf\xE9", true},              // Windows-1252
        {"\xE2\x82\xACuro.dat", true},  // UTF-8
        {".hidden", true},
        {" leading space", true},
        {"CONSOLE", true},
        {"COM10", true},
        {"LPT0", true},
        {"NULL.TXT", true},
        {"xNUL", true},
        {"a.b.c", true},
        {"", false},
        {"CON", false},
        {"prn", false},
        {"Aux", false},
        {"NUL.dat", false},
        {"nul.tar.gz", false},
        {"NUL .txt", false},
        {"COM1", false},
        {"com9.log", false},
        {"LPT5", false},
        {"CONIN$", false},
        {"conout$.x", false},
        {"trail.", false},
        {"trail ", false},
        {"..", false},
        {"a<b", false},
        {"a>b", false},
        {"a:b", false},
        {"a\"b", false},
        {"a/b", false},
        {"a\\b", false},
        {"a|b", false},
        {"why?", false},
        {"*.*", false},
        {"tab\there", false},
        {"bell\x07", false},
        {"\x1F", false},
    };
    // The name is printed in quotes so that a space at its end shows in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(IsPortableName(c.name), c.portable) << '"' << c.name << '"';
}

}  // namespace
