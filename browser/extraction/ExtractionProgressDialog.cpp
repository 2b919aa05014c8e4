/*
 * Turns progress snapshots into a name line, a counts line and a bar, and a dismissal into a
 * single cancel request. Once reject has set the cancel flag, SetProgress goes on updating counts
 * and bar but leaves the name line alone. Nothing here closes the dialog; that is left to the code
 * that created it.
 */
#include "ExtractionProgressDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ArchiveText.h"
#include "SizeText.h"
#include "framework/DialogUnits.h"

namespace {

// The bar counts in thousandths: byte totals do not fit an int.
constexpr int kBarSteps = 1000;

}  // namespace

ExtractionProgressDialog::ExtractionProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Extracting"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DialogFont());

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setTextFormat(Qt::PlainText);  // archive names may hold '<'
    // A long name is cut at its end rather than widening the dialog.
    m_name->setMinimumWidth(360);
    m_name->setMaximumWidth(360);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("countLabel"));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &ExtractionProgressDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_counts);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A default snapshot gives the labels their first text before the owner sends a real one.
    SetProgress(ExtractionProgress());
}

void ExtractionProgressDialog::SetProgress(const ExtractionProgress& progress)
{
    // After a cancel the label holds "Cancelling...", which late updates from the job must not
    // overwrite.
    if (!m_cancelRequested) {
        const QString name = ArchiveTextToQString(progress.currentName);
        m_name->setText(name.isEmpty() ? QStringLiteral("Extracting...")
                                       : m_name->fontMetrics().elidedText(QStringLiteral("Extracting ") + name,
                                                                          Qt::ElideMiddle, m_name->maximumWidth()));
    }
    m_counts->setText(QStringLiteral("%1 of %2 files, %3 of %4")
                          .arg(QString::fromStdString(GroupedNumber(progress.filesDone)),
                               QString::fromStdString(GroupedNumber(progress.filesTotal)),
                               QString::fromStdString(SizeText(progress.bytesDone)),
                               QString::fromStdString(SizeText(progress.bytesTotal))));
    // Bytes drive the bar when there are any to write; a run of empty files falls back on the file
    // count, and with both totals zero the bar stays at 0.
    const std::uint64_t total = progress.bytesTotal != 0 ? progress.bytesTotal : progress.filesTotal;
    const std::uint64_t done = progress.bytesTotal != 0 ? progress.bytesDone : progress.filesDone;
    // Multiplied before dividing, as done / total alone would be 0 until the end: 300 of 1,200
    // bytes gives 300 * 1000 / 1200 = 250. The clamp holds the value at 1000 if done overruns the
    // total.
    m_bar->setValue(total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(done, total) * kBarSteps / total));
}

// The base class's reject is not called, so the window stays up. The flag is set before the signal
// goes out, so a handler already sees IsCancelRequested as true.
void ExtractionProgressDialog::reject()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
    m_name->setText(QStringLiteral("Cancelling..."));
    emit CancelRequested();
}
