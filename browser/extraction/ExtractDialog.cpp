/*
 * Builds the folder prompt in its constructor and, through Ask, runs it once and hands back the
 * folder text. The PNG choice is not part of the return value: it goes into the stored setting,
 * which ExtractionRunner reads when it starts a job.
 */
#include "ExtractDialog.h"

#include <QCheckBox>

#include "PictureExport.h"

CExtractDialog::CExtractDialog(const QString& folder, QWidget* parent)
    : FolderTextDialog(QStringLiteral("Extract"), folder, QSize(182, 79), parent)
{
    AddStaticText(QStringLiteral("Extract to..."), QRect(5, 5, 90, 8));
    AddFolderEdit(QRect(5, 15, 175, 12));
    AddBrowseButton(QRect(135, 30, 45, 15));
    m_savePng = AddCheckBox(QStringLiteral("Save pictures as PNG"), QRect(5, 47, 125, 10));
    m_savePng->setObjectName(QStringLiteral("SavePicturesAsPng"));
    m_savePng->setChecked(SavePicturesAsPng());
    AddOkButton(QRect(75, 60, 50, 14));
    AddCancelButton(QRect(130, 60, 50, 14));
}

std::optional<QString> CExtractDialog::Ask(const QString& initialFolder, QWidget* parent)
{
    CExtractDialog dialog(initialFolder, parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    // Reached only after OK, so a box ticked and then cancelled leaves the stored setting as it
    // was.
    SetSavePicturesAsPng(dialog.m_savePng->isChecked());
    return dialog.m_strFolder;
}
