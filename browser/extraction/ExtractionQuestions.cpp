#include "ExtractionQuestions.h"

#include <QMessageBox>
#include <QPushButton>

#include "ExtractionFailureSummary.h"
#include "ExtractionJob.h"
#include "ReplaceableHandler.h"
#include "SizeText.h"
#include "framework/Message.h"
#include "framework/MessageBoxQt.h"

namespace {

ReplaceableHandler<FailureChoice(QWidget*, const std::string&)> g_failureQuestion([](QWidget*,
                                                                                     const std::string& text) {
    AfxMessageBox(text);
    return FailureChoice::Skip;
});

ReplaceableHandler<bool(QWidget*, const std::string&)> g_repeatsQuestion([](QWidget*, const std::string& text) {
    AfxMessageBox(text);
    return false;
});

ReplaceableHandler<void(QWidget*, const ExtractionResult&, DirectoryWording)> g_failureSummary(
    [](QWidget*, const ExtractionResult& result, DirectoryWording) { AfxMessageBox(FailureSummaryHeading(result)); });

QWidget* BoxParent(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

FailureChoice FailureBox(QWidget* parent, const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), QString::fromStdString(text), QMessageBox::NoButton,
                    BoxParent(parent));
    box.setTextFormat(Qt::PlainText);  // archive names may hold '<'
    QPushButton* skip = box.addButton(QStringLiteral("Skip"), QMessageBox::AcceptRole);
    QPushButton* skipAll = box.addButton(QStringLiteral("Skip All"), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(QStringLiteral("Stop"), QMessageBox::RejectRole);
    box.setDefaultButton(skip);
    box.setEscapeButton(skip);  // the box closed goes on, as its OK always did
    box.exec();
    if (box.clickedButton() == skipAll)
        return FailureChoice::SkipAll;
    return box.clickedButton() == stop ? FailureChoice::Stop : FailureChoice::Skip;
}

bool RepeatsBox(QWidget* parent, const std::string& text)
{
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, BoxParent(parent));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SummaryDialog(QWidget* parent, const ExtractionResult& result, DirectoryWording wording)
{
    ExtractionFailureSummary dialog(result, wording, BoxParent(parent));
    dialog.exec();
}

}  // namespace

FailureChoice AskOnFailure(QWidget* parent, const std::string& text)
{
    return g_failureQuestion(parent, text);
}

bool AskToExtractRepeats(QWidget* parent, const std::string& text)
{
    return g_repeatsQuestion(parent, text);
}

void ShowFailureSummary(QWidget* parent, const ExtractionResult& result, DirectoryWording wording)
{
    g_failureSummary(parent, result, wording);
}

FailureQuestion ReplaceFailureQuestion(FailureQuestion handler)
{
    return g_failureQuestion.Replace(std::move(handler));
}

RepeatsQuestion ReplaceRepeatsQuestion(RepeatsQuestion handler)
{
    return g_repeatsQuestion.Replace(std::move(handler));
}

FailureSummary ReplaceFailureSummary(FailureSummary handler)
{
    return g_failureSummary.Replace(std::move(handler));
}

void InstallExtractionQuestionBoxes()
{
    ReplaceFailureQuestion(FailureBox);
    ReplaceRepeatsQuestion(RepeatsBox);
    ReplaceFailureSummary(SummaryDialog);
}

std::string FailureSummaryHeading(const ExtractionResult& result)
{
    std::string heading = GroupedNumber(result.failureCount) +
                          (result.failureCount == 1 ? " file or folder" : " files and folders") +
                          " could not be extracted";
    if (result.failureCount > result.failures.size())
        heading += "; the first " + GroupedNumber(result.failures.size()) + " are listed";
    return heading + ".";
}

std::string FailureSummaryLines(const ExtractionResult& result, DirectoryWording wording)
{
    std::string lines;
    for (const ExtractionFailure& failure : result.failures)
        lines += FailureLine(failure, wording) + "\n";
    return lines;
}
