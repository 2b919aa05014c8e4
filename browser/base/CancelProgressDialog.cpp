#include "CancelProgressDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/DialogUnits.h"

namespace {

// The bar counts in thousandths: byte totals do not fit an int.
constexpr int kBarSteps = 1000;

}  // namespace

CancelProgressDialog::CancelProgressDialog(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setFont(DialogFont());

    m_line = new QLabel(this);
    m_line->setTextFormat(Qt::PlainText);  // names and paths may hold '<'
    m_line->setMinimumWidth(kLineWidth);
    m_line->setMaximumWidth(kLineWidth);
    m_amounts = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &CancelProgressDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_line);
    layout->addWidget(m_amounts);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CancelProgressDialog::ElidedLine(const QString& text) const
{
    return m_line->fontMetrics().elidedText(text, Qt::ElideMiddle, kLineWidth);
}

void CancelProgressDialog::SetBar(std::uint64_t done, std::uint64_t total)
{
    m_bar->setValue(total == 0 ? 0 : static_cast<int>(std::min(done, total) * kBarSteps / total));
}

void CancelProgressDialog::reject()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
    m_line->setText(QStringLiteral("Cancelling..."));
    emit CancelRequested();
}
