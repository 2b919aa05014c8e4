// Vaultpry's command line read through QCommandLineParser: what it asks the
// start-up for, with the archive's name kept as the bytes it was given.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// What Parse found. The info stays empty both when the parser fails and when CommandLineInfoOf
// refuses the line; parsed tells the two apart.
struct ParsedLine {
    bool parsed = false;
    bool help = false;
    bool version = false;
    std::optional<CCommandLineInfo> info;
};

ParsedLine Parse(const std::vector<const char*>& argv)
{
    // The arguments travel twice: decoded for the parser, and as raw bytes for CommandLineInfoOf.
    // Decoding a lone E9 byte as UTF-8 loses it, so such a file name can only be recovered from
    // argv.
    QStringList arguments;
    for (const char* argument : argv)
        arguments.push_back(QString::fromLocal8Bit(argument));
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    ParsedLine line;
    // parse only reports, whereas process would end the test program on an error, on --help or on
    // --version.
    line.parsed = parser.parse(arguments);
    if (!line.parsed)
        return line;
    line.help = parser.isSet(QStringLiteral("help"));
    line.version = parser.isSet(QStringLiteral("version"));
    line.info = CommandLineInfoOf(parser, static_cast<int>(argv.size()), argv.data());
    return line;
}

TEST(CommandLineTest, OneOptionalArchive)
{
    // The double dash ends the options, so -odd.dat after it is a file name and not a group of
    // short options.
    const struct {
        std::vector<const char*> argv;
        std::optional<std::string> file;  // none: New
    } cases[] = {
        {{"Vaultpry"}, std::nullopt},
        {{"Vaultpry", "/a/b.dat"}, "/a/b.dat"},
        {{"Vaultpry", "--", "-odd.dat"}, "-odd.dat"},
        {{"Vaultpry", "Caf\xE9.dat"}, "Caf\xE9.dat"},  // Latin-1 bytes, not valid UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.back());
        const ParsedLine line = Parse(c.argv);
        ASSERT_TRUE(line.parsed);
        ASSERT_TRUE(line.info);
        EXPECT_EQ(line.info->m_nShellCommand, c.file ? CCommandLineInfo::FileOpen : CCommandLineInfo::FileNew);
        // Without an archive the command is FileNew and the name must be empty.
        EXPECT_EQ(line.info->m_strFileName, c.file.value_or(""));
    }
}

TEST(CommandLineTest, TwoArchivesOrAnUnknownOptionAreRefused)
{
    // The two lines fail at different stages: the parser accepts any number of plain arguments, so
    // a second archive is turned down by CommandLineInfoOf, while -x already fails in the parser.
    EXPECT_FALSE(Parse({"Vaultpry", "a.dat", "b.dat"}).info);
    EXPECT_FALSE(Parse({"Vaultpry", "-x", "a.dat"}).parsed);
}

TEST(CommandLineTest, HelpAndVersionAreOptions)
{
    EXPECT_TRUE(Parse({"Vaultpry", "--help"}).help);
    EXPECT_TRUE(Parse({"Vaultpry", "-h"}).help);
    EXPECT_TRUE(Parse({"Vaultpry", "--version"}).version);
    // --version prints the program's name and version, as named at start.
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Vaultpry"));
    // The tests' main sets the name and version through NameApplication before any test runs.
    EXPECT_FALSE(QCoreApplication::applicationVersion().isEmpty());
}

}  // namespace
