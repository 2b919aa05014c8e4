#pragma once
// The file dialogs of Add Files..., Add Folder... and Replace...: what on
// disk goes into the archive. The default is the platform's dialog; tests
// replace it so that no modal dialog runs.
#include <functional>

#include <QStringList>

class QWidget;

enum class SourceKind {
    Files,        // Add Files...: any number of files
    Folder,       // Add Folder...: one folder
    Replacement,  // Replace...: one file
};

// The chosen paths (local, as the dialog gives them), or none when the user
// cancelled. `name` names what the dialog is for (the folder added to, the
// file replaced).
using SourcePrompt = std::function<QStringList(QWidget* parent, SourceKind kind, const QString& name)>;

QStringList PromptForSources(QWidget* parent, SourceKind kind, const QString& name);

// Replaces the prompt; an empty function restores the dialogs. Returns the
// prompt it replaces.
SourcePrompt SetSourcePrompt(SourcePrompt prompt);
