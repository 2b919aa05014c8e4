#pragma once
// Starting the game without waiting for it. On Windows the shell's default
// action for the file; elsewhere the file is a Windows program run through
// Wine ("wine sun.exe") with the game folder as its working folder.
#include <functional>

#include <QString>
#include <QStringList>

// The show command for a normal, visible window (the shell's SW_SHOW).
constexpr int kShowWindow = 5;

// Starts `file` (a bare name) from `folder` (empty: the current working
// folder) with `parameters`, and returns at once. When the game cannot be
// started (no such file, no Wine, the shell refuses) it says so with
// ShowMessage and returns false. On success `processId`, when given, gets
// the started process's id (outside Windows the "wine" process; 0 when the
// system does not tell).
bool ShellStart(const QString& file, const QString& parameters, const QString& folder, int showCommand,
                qint64* processId = nullptr);

// How a detached process is started outside Windows; tests replace it to
// record the call or start a stand-in. Returns whether the program could be
// run, and its process id in `processId`.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder, qint64* processId)>;
// Installs `starter` and returns the one it replaces; empty restores
// QProcess::startDetached.
ProcessStarter SetProcessStarter(ProcessStarter starter);
