// Temporary names: hidden beside the file, never the same twice, and
// creation tried again only when a name was taken.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "TemporaryName.h"

namespace {

TEST(TemporaryName, HiddenBesideTheFileAndNeverTheSame)
{
    std::set<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = TemporaryName("A.DAT");
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix. The leading dot hides the file on Unix; what follows the last dash has to make
        // the names differ.
        EXPECT_EQ(name.rfind(".A.DAT.vaultpry-", 0), 0u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 1000u);
}

TEST(TemporaryName, CreationTriesAgainOnlyWhenTheNameIsTaken)
{
    struct Case {
        const char* name;
        std::vector<int> results;  // what each create returns, the last one ever after
        int error;
        std::size_t calls;
    };
    const Case cases[] = {
        {"first name free", {0}, 0, 1},          {"two names taken", {EEXIST, EEXIST, 0}, 0, 3},
        {"folder refuses", {EACCES}, EACCES, 1}, {"taken, then refused", {EEXIST, ENOSPC}, ENOSPC, 2},
        {"always taken", {EEXIST}, EEXIST, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> tried;
        // A value left from before must not survive a failure: the string is expected empty
        // whenever an error comes back.
        std::string temporary = "stale";
        const int error = CreateUnderTemporaryName("F", temporary, [&](const std::string& next) {
            tried.push_back(next);
            // The index stops at the last result. With {EEXIST} every call gets EEXIST, and the
            // attempts must end after 100; with {EEXIST, EEXIST, 0} the third call gets 0.
            return c.results[std::min(tried.size(), c.results.size()) - 1];
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(tried.size(), c.calls);
        // A set drops duplicates, so equal sizes mean that no name was tried twice.
        EXPECT_EQ(std::set<std::string>(tried.begin(), tried.end()).size(), tried.size());
        EXPECT_EQ(temporary, error == 0 ? tried.back() : std::string());
    }
}

}  // namespace
