#include "CommandStrings.h"

#include "CommandIds.h"

namespace {

// The texts are decoded as Latin-1, so they must stay within that character set.
struct CommandString {
    int id;
    const char* prompt;
    const char* toolTip;
};

// Prompt first, tooltip after, as a command's string holds them.
constexpr CommandString kStrings[] = {
    {cmd::ID_FILE_NEW, "Create a new document", "New"},
    {cmd::ID_FILE_OPEN, "Open an existing document", "Open"},
    {cmd::ID_FILE_SAVE, "Save the active document", "Save"},
    {cmd::ID_FILE_SAVE_AS, "Save the changes as a new archive", "Save As"},
    {cmd::ID_FILE_EXTRACT, "Extract files or a directory", "Extract"},
    {cmd::ID_APP_EXIT, "Quit the application", "Exit"},
    {cmd::ID_EDIT_UNDO, "Undo the last change", "Undo"},
    {cmd::ID_EDIT_REDO, "Make the last change undone again", "Redo"},
    {cmd::ID_EDIT_DELETE, "Delete the selected files or folder from the archive", "Delete"},
    {cmd::ID_EDIT_RENAME, "Rename the selected file or folder", "Rename"},
    {cmd::ID_EDIT_NEW_FOLDER, "Make a new folder in the folder shown", "New Folder"},
    {cmd::ID_EDIT_ADD_FILES, "Add files from disk to the folder shown", "Add Files"},
    {cmd::ID_EDIT_ADD_FOLDER, "Add a folder from disk to the folder shown", "Add Folder"},
    {cmd::ID_EDIT_REPLACE, "Replace the selected file with a file from disk", "Replace"},
    {cmd::ID_EDIT_CUT, "Cut the selection and put it on the Clipboard", "Cut"},
    {cmd::ID_EDIT_COPY, "Copy the selection and put it on the Clipboard", "Copy"},
    {cmd::ID_EDIT_PASTE, "Insert Clipboard contents", "Paste"},
    {cmd::ID_VIEW_TOOLBAR, "Show or hide the toolbar", "Toggle Toolbar"},
    {cmd::ID_VIEW_STATUS_BAR, "Show or hide the status bar", "Toggle Status Bar"},
    {cmd::ID_OPTIONS, "Set the folder that Extract proposes", "Options"},
    {cmd::ID_VIEW_PREVIEW, "Show or hide the preview of the current file", "Toggle Preview"},
    {cmd::ID_VIEW_PREVIEW_BELOW, "Show the preview below the list instead of beside it", "Preview Below"},
    {cmd::ID_VIEW_OWN_FILES, "List and extract each folder's own files only, as the archive's listings hold them",
     "Each Folder's Own Files"},
    {cmd::ID_FILE_COMPARE, "Mark what differs from another archive: added, changed and removed files", "Compare With"},
    {cmd::ID_FILE_END_COMPARISON, "Show the archive without the comparison's marks", "End Comparison"},
    {cmd::ID_VIEW_DIFFERENCES_ONLY, "Show only the files and folders that differ from the archive compared with",
     "Differences Only"},
    {cmd::ID_APP_ABOUT, "Display program information, version number and copyright", "About"},
    {cmd::ID_NEXT_PANE, "Switch to the next window pane", "Next Pane"},
    {cmd::ID_PREV_PANE, "Switch back to the previous window pane", "Previous Pane"},
};

// Scans from the top, so the first row of an id wins. The pointer leads into the constant table
// and stays valid for the whole run.
const CommandString* Find(int id)
{
    for (const CommandString& entry : kStrings) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// All recent-file ids share one prompt, whichever file they stand for.
QString CommandPrompt(int id)
{
    if (id >= cmd::ID_FILE_MRU_FILE1 && id <= cmd::ID_FILE_MRU_LAST)
        return QStringLiteral("Open this document");
    const CommandString* entry = Find(id);
    return entry ? QString::fromLatin1(entry->prompt) : QString();
}

// Recent-file ids have no row and so give an empty tooltip.
QString CommandToolTip(int id)
{
    const CommandString* entry = Find(id);
    return entry ? QString::fromLatin1(entry->toolTip) : QString();
}

QString IdleMessage()
{
    return QStringLiteral("Ready");
}
