#pragma once
// Command ids shared by the menu, the toolbar, the accelerators and the
// prompt strings: the framework's standard commands and the browser's own.
// The numbers are the browser's own: a command keeps its id wherever it is
// reached from.
#include "framework/StandardCommands.h"

namespace cmd {

constexpr int ID_FILE_EXTRACT = 32776;
constexpr int ID_OPTIONS = 32779;
constexpr int ID_VIEW_PREVIEW = 32780;
constexpr int ID_VIEW_PREVIEW_BELOW = 32781;
constexpr int ID_VIEW_OWN_FILES = 32782;
// The commands of the views' context menus, on the active view's selection.
constexpr int ID_OPEN_ITEM = 32800;
constexpr int ID_COPY_NAME = 32801;
constexpr int ID_COPY_PATH = 32802;
// The Edit menu's commands on the archive's changes (Undo is the framework's).
constexpr int ID_EDIT_REDO = 32810;
constexpr int ID_EDIT_DELETE = 32811;
constexpr int ID_EDIT_RENAME = 32812;
constexpr int ID_EDIT_NEW_FOLDER = 32813;
constexpr int ID_EDIT_ADD_FILES = 32814;
constexpr int ID_EDIT_ADD_FOLDER = 32815;
constexpr int ID_EDIT_REPLACE = 32816;
// Saving the changes as a new archive.
constexpr int ID_FILE_SAVE_AS = 32830;
// Comparing the archive shown with another one.
constexpr int ID_FILE_COMPARE = 32850;
constexpr int ID_FILE_END_COMPARISON = 32851;
constexpr int ID_VIEW_DIFFERENCES_ONLY = 32852;

}  // namespace cmd
