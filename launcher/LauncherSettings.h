#pragma once
// The launcher's settings: the author's addresses shown by About (group
// "About", keys "Email" and "WebPage", with built-in defaults) and the game
// folder used last (group "Game", key "Folder"). They live in the settings
// of organisation "Veridane", application "launcher" (Veridane/launcher.conf
// in the user's configuration folder on Linux).
#include <QString>

// Names the program for its settings: organisation "Veridane", application
// "launcher". Call once, after the QApplication and before any setting is read.
void NameLauncherApplication();

QString AuthorEmail();
// Host name and path, without a scheme.
QString AuthorWebPage();

// Whether `folder` holds the game, "sun.exe" in any case.
bool HoldsGame(const QString& folder);

// The game folder to work in, as an absolute path: `given` (from the command
// line) when not empty; otherwise the working folder when it holds the game,
// else the folder used last when it still does, else the working folder.
// A chosen folder that holds the game is kept as the folder used last, so a
// desktop entry started in the home folder finds the game again.
QString ChooseGameFolder(const QString& given, const QString& workingFolder);

// Keeps `folder` as the folder used last.
void RememberGameFolder(const QString& folder);
