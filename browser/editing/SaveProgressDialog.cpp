#include "SaveProgressDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "SizeText.h"
#include "framework/DialogUnits.h"

namespace {

// The bar counts in thousandths: byte totals do not fit an int.
constexpr int kSaveBarSteps = 1000;
constexpr int kSaveLabelWidth = 360;

}  // namespace

SaveProgressDialog::SaveProgressDialog(const QString& path, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Saving"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DialogFont());

    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("pathLabel"));
    m_path->setTextFormat(Qt::PlainText);  // paths may hold '<'
    // A long path is cut in its middle rather than widening the dialog.
    m_path->setMinimumWidth(kSaveLabelWidth);
    m_path->setMaximumWidth(kSaveLabelWidth);
    m_path->setText(
        m_path->fontMetrics().elidedText(QStringLiteral("Saving ") + path, Qt::ElideMiddle, kSaveLabelWidth));
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("sizeLabel"));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kSaveBarSteps);
    m_bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &SaveProgressDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_path);
    layout->addWidget(m_size);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetProgress(0, 0);
}

void SaveProgressDialog::SetProgress(std::uint64_t written, std::uint64_t total)
{
    // Nothing is known of the size before the first report.
    m_size->setText(total == 0
                        ? QString()
                        : QStringLiteral("%1 of %2")
                              .arg(QString::fromStdString(SizeText(written)), QString::fromStdString(SizeText(total))));
    m_bar->setValue(total == 0 ? 0 : static_cast<int>(std::min(written, total) * kSaveBarSteps / total));
}

void SaveProgressDialog::reject()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
    m_path->setText(QStringLiteral("Cancelling..."));
    emit CancelRequested();
}
