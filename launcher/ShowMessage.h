#pragma once
// The launcher's one way to show a message: a modal box with the text, one
// OK button and the application title as caption. Who shows it is
// replaceable, so tests read the messages instead of blocking.
#include <functional>

#include <QString>

using ShowMessageHandler = std::function<void(const QString& text)>;

// Shows `text` and returns once the user has dismissed it.
void ShowMessage(const QString& text);

// Installs `handler` for every later message and returns the one it
// replaces. An empty handler restores the message box.
ShowMessageHandler SetShowMessageHandler(ShowMessageHandler handler);

// The application title: the executable's file name without its folder, cut
// at its first ".", every letter after the first in lower case
// ("C:/Games/LAUNCHER.EXE" gives "Launcher").
QString ApplicationTitleFromPath(const QString& executablePath);
// The title of this program, from its own executable.
QString ApplicationTitle();
