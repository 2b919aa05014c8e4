#pragma once
// The step of a command that asks the user for a folder. Commands hold one
// as a replaceable member, so that tests can answer in place of the modal
// dialog.
#include <QString>
#include <functional>
#include <optional>

// Asks for a folder, proposing `initialFolder`; the folder text as the user
// confirmed it (unchecked), or nothing when the user cancelled.
using FolderPrompt = std::function<std::optional<QString>(const QString& initialFolder)>;
