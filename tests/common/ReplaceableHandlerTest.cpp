// A replaceable global handler: replacing hands back what it replaced, an
// empty handler restores the default, and a handler may replace itself
// while it runs.
#include <gtest/gtest.h>

#include <string>

#include "ReplaceableHandler.h"

namespace {

std::string Default(int value)
{
    return "default " + std::to_string(value);
}

TEST(ReplaceableHandler, ReplacedHandlersComeBackAndEmptyRestoresTheDefault)
{
    ReplaceableHandler<std::string(int)> handler(Default);
    EXPECT_EQ(handler(1), "default 1");

    auto first = handler.Replace([](int value) { return "first " + std::to_string(value); });
    EXPECT_EQ(first(2), "default 2");
    EXPECT_EQ(handler(3), "first 3");

    auto second = handler.Replace(nullptr);
    EXPECT_EQ(second(4), "first 4");
    EXPECT_EQ(handler(5), "default 5");

    handler.Replace(second);
    EXPECT_EQ(handler(6), "first 6");
}

TEST(ReplaceableHandler, AHandlerThatReplacesItselfRunsToItsEnd)
{
    ReplaceableHandler<std::string(int)> handler(Default);
    const std::string kept = "kept by the running call";
    handler.Replace([&handler, kept](int) {
        handler.Replace(nullptr);  // destroys the installed copy of this lambda
        return kept;               // still reads its own capture
    });
    EXPECT_EQ(handler(1), kept);
    EXPECT_EQ(handler(2), "default 2");
}

}  // namespace
