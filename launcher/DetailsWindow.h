#pragma once
// View, Details: a window beside the launcher's that lists each file group
// of the game folder, its state (off, on, half-way, cannot switch) and why.
// Not modal; the launcher fills it again whenever it reads the folder.
#include <QDialog>

#include "FolderState.h"

class QTreeWidget;

class DetailsWindow : public QDialog {
    Q_OBJECT
public:
    explicit DetailsWindow(QWidget* parent = nullptr);

    void Fill(const FolderState& state);
    QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
};
