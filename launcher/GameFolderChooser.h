#pragma once
// Asking the player where the game is, when the launcher's folder holds no
// "sun.exe": a folder chooser, replaceable so that tests answer it.
#include <functional>

#include <QString>

class QWidget;

// Returns the folder the player chose, or an empty string when they
// cancelled. `start` is where the chooser opens.
using GameFolderChooser = std::function<QString(QWidget* parent, const QString& start)>;

QString ChooseGameFolderInteractively(QWidget* parent, const QString& start);

// Installs `chooser` and returns the one it replaces; empty restores the
// folder dialog.
GameFolderChooser SetGameFolderChooser(GameFolderChooser chooser);
