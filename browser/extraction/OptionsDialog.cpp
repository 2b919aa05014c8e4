#include "OptionsDialog.h"

COptionsDialog::COptionsDialog(const QString& folder, QWidget* parent)
    : FolderTextDialog(QStringLiteral("Options"), folder, QSize(242, 74), parent)
{
    AddGroupBox(QStringLiteral("Extract Options"), QRect(5, 5, 235, 45));
    AddFolderEdit(QRect(10, 20, 158, 12));
    AddBrowseButton(QRect(175, 20, 45, 14));
    AddOkButton(QRect(130, 55, 50, 14));
    AddCancelButton(QRect(185, 55, 50, 14));
}

std::optional<QString> COptionsDialog::Ask(const QString& initialFolder, QWidget* parent)
{
    COptionsDialog dialog(initialFolder, parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strFolder;
}
