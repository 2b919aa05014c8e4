#pragma once
// Vaultpry's command line: Vaultpry [--help] [--version] [ARCHIVE].
//
// main() names the program, describes the options to a QCommandLineParser
// and lets it process the arguments (--help and --version print and end the
// program there, before any window exists), then turns what is left into
// the framework's CCommandLineInfo.
#include <optional>

#include <QCommandLineParser>

#include "framework/WinApp.h"

// Names the program for its settings and for --version: application
// "Vaultpry", the build's version. Call once, after the QApplication exists.
// (The settings' organisation is named by SetRegistryKey at start-up.)
void NameApplication();

// The description, --help, --version and the one optional ARCHIVE.
void DescribeCommandLine(QCommandLineParser& parser);

// What a parser that has read the arguments asks for: New without an archive,
// Open with one; nullopt when more than one is given. The archive's name is
// taken as bytes from `argv` (the arguments after the QApplication has taken
// its own), so a name that is not valid in the locale's encoding still opens.
std::optional<CCommandLineInfo> CommandLineInfoOf(const QCommandLineParser& parser, int argc, const char* const* argv);
