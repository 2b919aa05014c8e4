#pragma once
// The Save As step: asks the user for the path of a new archive. The
// default is the platform's Save dialog with the all-files filter, starting
// at `proposal`, which never asks about writing over a file itself (the
// caller refuses an existing file with its own message); tests replace it so
// that no modal dialog runs.
#include <functional>

#include <QString>

class QWidget;

// The chosen path, or empty when the user cancelled.
using SaveAsPrompt = std::function<QString(QWidget* parent, const QString& proposal)>;

QString PromptForSaveAsPath(QWidget* parent, const QString& proposal);

// Replaces the prompt; an empty function restores the Save dialog. Returns
// the prompt it replaces.
SaveAsPrompt SetSaveAsPrompt(SaveAsPrompt prompt);
