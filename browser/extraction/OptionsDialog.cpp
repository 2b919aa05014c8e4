/*
 * Lays out the Options dialog with the helpers of FolderTextDialog; Ask carries the folder text
 * and the optional flag into it and hands them back only after OK.
 */
#include "OptionsDialog.h"

#include <QCheckBox>

COptionsDialog::COptionsDialog(const QString& folder, QWidget* parent)
    : FolderTextDialog(QStringLiteral("Options"), folder, QSize(242, 88), parent)
{
    // The group box is made first, so the controls placed inside its frame are stacked above it
    // and receive the mouse.
    AddGroupBox(QStringLiteral("Extract Options"), QRect(5, 5, 235, 59));
    AddFolderEdit(QRect(10, 20, 158, 12));
    AddBrowseButton(QRect(175, 20, 45, 14));
    m_checkOwnFiles = AddCheckBox(QStringLiteral("Extract each folder's own files only"), QRect(10, 40, 220, 12));
    AddOkButton(QRect(130, 69, 50, 14));
    AddCancelButton(QRect(185, 69, 50, 14));
}

std::optional<QString> COptionsDialog::Ask(const QString& initialFolder, QWidget* parent, bool* ownFilesOnly)
{
    COptionsDialog dialog(initialFolder, parent);
    if (ownFilesOnly)
        dialog.m_checkOwnFiles->setChecked(*ownFilesOnly);
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    if (ownFilesOnly)
        *ownFilesOnly = dialog.m_checkOwnFiles->isChecked();
    return dialog.m_strFolder;
}
