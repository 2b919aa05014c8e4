#pragma once
// The folder chooser that the Browse buttons open: a file dialog cut down to
// picking a folder. Titled "Choose folder", it lists folders only, has no
// file-name or file-type row, and its accept button reads "Select".
//
// Select returns the folder the dialog is showing, never a sub-folder merely
// selected in its list: a full native path without a trailing separator,
// except at a root ("/"). Select does nothing while the dialog shows
// "Computer" (the list of roots), which is no folder. The dialog does not move the process's current
// directory. It opens in the folder a chooser showed last in this run, at
// first in the current directory.
#include <QFileDialog>
#include <QString>
#include <optional>

class CFolderDialog : public QFileDialog {
    Q_OBJECT
public:
    // `pPath` receives the folder on Select and is left alone on Cancel; the
    // caller owns it and keeps it alive as long as the dialog.
    explicit CFolderDialog(QString* pPath, QWidget* parent = nullptr);

    // Runs the dialog modally: QDialog::Accepted after Select, with the
    // folder in *pPath; QDialog::Rejected after Cancel, Escape or the close
    // box, with *pPath untouched.
    int DoModal();

    // Constructs a chooser, runs it and returns the folder, or nothing on Cancel.
    static std::optional<QString> ChooseFolder(QWidget* parent);

public slots:
    // Select: hands back the folder being shown.
    void accept() override;

private:
    void HideFileRows();

    QString* m_pPath;
};
