#include "SaveProgressDialog.h"

#include <QLabel>

#include "SizeText.h"

SaveProgressDialog::SaveProgressDialog(const QString& path, QWidget* parent)
    : CancelProgressDialog(QStringLiteral("Saving"), parent)
{
    m_line->setObjectName(QStringLiteral("pathLabel"));
    m_line->setText(ElidedLine(QStringLiteral("Saving ") + path));
    m_amounts->setObjectName(QStringLiteral("sizeLabel"));
    SetProgress(0, 0);
}

void SaveProgressDialog::SetProgress(std::uint64_t written, std::uint64_t total)
{
    // Nothing is known of the size before the first report.
    m_amounts->setText(
        total == 0 ? QString()
                   : QStringLiteral("%1 of %2")
                         .arg(QString::fromStdString(SizeText(written)), QString::fromStdString(SizeText(total))));
    SetBar(written, total);
}
