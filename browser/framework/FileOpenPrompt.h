#pragma once
// The File Open step: asks the user for a file to open. The default is the
// platform's Open dialog with the all-files filter; tests replace it so that
// no modal dialog runs.
#include <functional>

#include <QString>

class QWidget;

// The chosen file's path, or empty when the user cancelled.
using OpenFilePrompt = std::function<QString(QWidget* parent)>;

QString PromptForFileToOpen(QWidget* parent);

// Replaces the prompt; an empty function restores the Open dialog. Returns
// the prompt it replaces.
OpenFilePrompt SetOpenFilePrompt(OpenFilePrompt prompt);
