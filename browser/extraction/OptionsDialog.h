#pragma once
// The Options dialog: the extraction folder that every Extract dialog
// proposes. The application stores its folder text after OK.
#include <optional>

#include "FolderTextDialog.h"

class COptionsDialog : public FolderTextDialog {
    Q_OBJECT
public:
    explicit COptionsDialog(const QString& folder, QWidget* parent = nullptr);

    // Runs the dialog modally over `parent`; the folder text after OK,
    // nothing after Cancel.
    static std::optional<QString> Ask(const QString& initialFolder, QWidget* parent);
};
