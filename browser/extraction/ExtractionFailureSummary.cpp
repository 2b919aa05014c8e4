/*
 * Builds a read-only view of a finished result. Heading and lines are rendered to text once, in
 * the constructor, and the result itself is not kept, so it need not outlive that call. Copy reads
 * back from the two widgets, so the clipboard gets what is on show.
 */
#include "ExtractionFailureSummary.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ExtractionJob.h"
#include "ExtractionQuestions.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBoxQt.h"

ExtractionFailureSummary::ExtractionFailureSummary(const ExtractionResult& result, DirectoryWording wording,
                                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(MessageBoxCaption());
    setFont(DialogFont());
    m_heading = new QLabel(QString::fromStdString(FailureSummaryHeading(result)), this);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setWordWrap(true);
    m_lines = new QPlainTextEdit(this);
    m_lines->setObjectName(QStringLiteral("lines"));
    m_lines->setReadOnly(true);
    // Each failure stays on one row; a long one scrolls sideways instead of being broken.
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Plain text: names may hold '<' and show as they are.
    m_lines->setPlainText(QString::fromStdString(FailureSummaryLines(result, wording)));
    m_lines->setMinimumSize(480, 240);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // With ActionRole a click on Copy neither accepts nor rejects the dialog, so it stays open.
    m_copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_heading->text() + "\n" + m_lines->toPlainText()); });
    // Close carries the reject role, so the button box emits rejected for it, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_lines);
    layout->addWidget(buttons);
}
