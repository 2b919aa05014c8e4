#pragma once
// The Extract dialog: "Extract to..." and the folder that one extraction
// writes into. Shown by the Extract command of either pane with the stored
// extraction folder as proposal; the folder confirmed here serves that one
// extraction and is stored nowhere.
#include <optional>

#include "FolderTextDialog.h"

class QCheckBox;

class CExtractDialog : public FolderTextDialog {
    Q_OBJECT
public:
    explicit CExtractDialog(const QString& folder, QWidget* parent = nullptr);

    // Runs the dialog modally over `parent`; the folder text after OK,
    // nothing after Cancel. The default "ask for the extract folder" step of
    // the panes.
    // "Save pictures as PNG" is kept in the settings when OK is pressed.
    static std::optional<QString> Ask(const QString& initialFolder, QWidget* parent);

    QCheckBox* m_savePng = nullptr;
};
