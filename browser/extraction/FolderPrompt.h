#pragma once
// The steps of a command that ask the user for a folder and that propose
// one. Commands hold them as replaceable members, so that tests can answer
// in place of the modal dialog and the owner decides what is proposed.
#include <QString>
#include <functional>
#include <optional>

// Asks for a folder, proposing `initialFolder`; the folder text as the user
// confirmed it (unchecked), or nothing when the user cancelled.
using FolderPrompt = std::function<std::optional<QString>(const QString& initialFolder)>;

// The folder to propose at the moment a command runs.
using FolderProposal = std::function<QString()>;
