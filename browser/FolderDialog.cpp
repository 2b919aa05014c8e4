#include "FolderDialog.h"

#include <QDir>
#include <QLabel>

CFolderDialog::CFolderDialog(QString* pPath, QWidget* parent) : QFileDialog(parent), m_pPath(pPath)
{
    // The platform's own dialog cannot be cut down or told to return the
    // folder it shows, so the chooser is always Qt's.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(QStringLiteral("Choose folder"));
    setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    HideFileRows();
}

void CFolderDialog::HideFileRows()
{
    for (const char* name : {"fileNameLabel", "fileNameEdit", "fileTypeLabel", "fileTypeCombo"}) {
        if (QWidget* row = findChild<QWidget*>(QLatin1String(name)))
            row->hide();
    }
}

int CFolderDialog::DoModal()
{
    return exec();
}

std::optional<QString> CFolderDialog::ChooseFolder(QWidget* parent)
{
    QString folder;
    CFolderDialog dialog(&folder, parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return folder;
}

void CFolderDialog::accept()
{
    // The file dialog would return the sub-folder selected in its list (or
    // typed into the hidden name box); the chooser's answer is the folder
    // it is showing.
    const QString shown = QDir::cleanPath(directory().absolutePath());
    if (m_pPath)
        *m_pPath = QDir::toNativeSeparators(shown);
    QDialog::accept();
}
