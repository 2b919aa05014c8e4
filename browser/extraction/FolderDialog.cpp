#include "FolderDialog.h"

#include <QDir>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGridLayout>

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
    // The buttons stood beside the hidden rows, one above the other; they
    // move below the list, side by side, "Select" left of "Cancel".
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (grid && buttons && grid->indexOf(buttons) >= 0) {
        grid->removeWidget(buttons);
        buttons->setOrientation(Qt::Horizontal);
        grid->addWidget(buttons, grid->rowCount(), 0, 1, grid->columnCount());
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
    // Above the roots the dialog shows "Computer", which is no folder (its
    // directory() would be the current directory): nothing to hand back.
    const auto* folders = findChild<QFileSystemModel*>();
    if (folders && folders->rootPath().isEmpty())
        return;
    const QString shown = QDir::cleanPath(directory().absolutePath());
    if (m_pPath)
        *m_pPath = QDir::toNativeSeparators(shown);
    QDialog::accept();
}
