#include "ExtractionProgressDialog.h"

#include <QLabel>

#include "ArchiveText.h"
#include "SizeText.h"

ExtractionProgressDialog::ExtractionProgressDialog(QWidget* parent)
    : CancelProgressDialog(QStringLiteral("Extracting"), parent)
{
    m_line->setObjectName(QStringLiteral("nameLabel"));
    m_amounts->setObjectName(QStringLiteral("countLabel"));
    SetProgress(ExtractionProgress());
}

void ExtractionProgressDialog::SetProgress(const ExtractionProgress& progress)
{
    if (!IsCancelRequested()) {
        const QString name = ArchiveTextToQString(progress.currentName);
        m_line->setText(name.isEmpty() ? QStringLiteral("Extracting...")
                                       : ElidedLine(QStringLiteral("Extracting ") + name));
    }
    m_amounts->setText(QStringLiteral("%1 of %2 files, %3 of %4")
                           .arg(QString::fromStdString(GroupedNumber(progress.filesDone)),
                                QString::fromStdString(GroupedNumber(progress.filesTotal)),
                                QString::fromStdString(SizeText(progress.bytesDone)),
                                QString::fromStdString(SizeText(progress.bytesTotal))));
    const bool bytes = progress.bytesTotal != 0;
    SetBar(bytes ? progress.bytesDone : progress.filesDone, bytes ? progress.bytesTotal : progress.filesTotal);
}
