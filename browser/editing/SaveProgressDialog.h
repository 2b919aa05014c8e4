#pragma once
// The progress of a running save (CancelProgressDialog): "Saving PATH", the
// bytes written of the new archive's size, a bar, and Cancel.
//
// Owned by ArchiveSaveRunner for one save; knows nothing of the save.
#include <cstdint>

#include "CancelProgressDialog.h"

class SaveProgressDialog : public CancelProgressDialog {
    Q_OBJECT
public:
    // `path`: the new archive's, as shown to the user.
    explicit SaveProgressDialog(const QString& path, QWidget* parent = nullptr);

    // Cheap; call as often as wanted.
    void SetProgress(std::uint64_t written, std::uint64_t total);

    QLabel* GetPathLabel() const { return m_line; }
    QLabel* GetSizeLabel() const { return m_amounts; }
};
