#pragma once
// The Options dialog: the extraction folder that every Extract dialog
// proposes, and "Extract each folder's own files only" (m_checkOwnFiles).
// The application stores both after OK.
#include <optional>

#include "FolderTextDialog.h"

class QCheckBox;

class COptionsDialog : public FolderTextDialog {
    Q_OBJECT
public:
    explicit COptionsDialog(const QString& folder, QWidget* parent = nullptr);

    // Runs the dialog modally over `parent`; the folder text after OK,
    // nothing after Cancel. With `ownFilesOnly`, the check box shows it and
    // OK stores the check box's state there.
    static std::optional<QString> Ask(const QString& initialFolder, QWidget* parent, bool* ownFilesOnly = nullptr);

    QCheckBox* m_checkOwnFiles = nullptr;
};
