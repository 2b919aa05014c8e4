/*
 * Routes the questions of an extraction through four replaceable handlers and supplies two sets of
 * them: plain defaults and dialog boxes. The Ask and Show functions only forward to the handler in
 * place at that moment, and InstallExtractionQuestionBoxes swaps the boxes in. The texts of the
 * failure summary are put together here too, so the plain message and the dialog share one
 * heading.
 */
#include "ExtractionQuestions.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "ExtractionFailureSummary.h"
#include "ExtractionJob.h"
#include "ReplaceableHandler.h"
#include "SizeText.h"
#include "TextEncoding.h"
#include "framework/Message.h"
#include "framework/MessageBoxQt.h"

namespace {

ReplaceableHandler<FailureChoice(QWidget*, const std::string&)> g_failureQuestion([](QWidget*,
                                                                                     const std::string& text) {
    AfxMessageBox(text);
    return FailureChoice::Skip;
});

// The names go unused here, since `text` already lists them.
ReplaceableHandler<bool(QWidget*, const std::string&, const std::vector<std::string>&)> g_repeatsQuestion(
    [](QWidget*, const std::string& text, const std::vector<std::string>&) {
        AfxMessageBox(text);
        return false;
    });

ReplaceableHandler<void(QWidget*, const ExtractionResult&, DirectoryWording)> g_failureSummary(
    [](QWidget*, const ExtractionResult& result, DirectoryWording) { AfxMessageBox(FailureSummaryHeading(result)); });

// Climbs from a child widget to its top-level window, so that a box belongs to the window and not
// to a part of it. A null parent gives a box without one.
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
    // Skip and Skip All share a role, so only the button clicked tells them apart. Whatever is
    // neither Skip All nor Stop counts as Skip.
    if (box.clickedButton() == skipAll)
        return FailureChoice::SkipAll;
    return box.clickedButton() == stop ? FailureChoice::Stop : FailureChoice::Skip;
}

ReplaceableHandler<bool(QWidget*)> g_quitQuestion([](QWidget*) { return true; });

// The text width of the repeats box, and what the box keeps free of the
// screen's height around the list: caption, texts, buttons, margins.
constexpr int kRepeatsTextWidth = 440;
constexpr int kRepeatsBoxRoom = 260;

QLabel* WrappedLabel(const std::string& text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);  // archive names may hold '<'
    label->setWordWrap(true);
    label->setFixedWidth(kRepeatsTextWidth);
    return label;
}

// Cuts `text` in two around the run of names and puts the list in between. If `text` does not hold
// the names in exactly the joined form, the whole text goes into one label and no list is shown.
bool RepeatsBox(QWidget* parent, const std::string& text, const std::vector<std::string>& names)
{
    // The names picked, hundreds of them at times, go one a line into a list
    // that scrolls, so that the box fits the screen and the question stays
    // in sight.
    std::string joined;
    // The separator must match the one used in `text`: the names A and B are looked for as "A, B".
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    // An empty string would be found at 0 and lead to a list without rows, so having no names
    // counts as not found.
    const std::size_t at = joined.empty() ? std::string::npos : text.find(joined);
    QDialog box(BoxParent(parent), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowTitle(MessageBoxCaption());
    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    if (at == std::string::npos) {
        texts->addWidget(WrappedLabel(text, &box));
    } else {
        std::string before = text.substr(0, at);
        std::string after = text.substr(at + joined.size());
        // The list now parts the two texts, so the spaces that stood on either side of the names
        // are dropped.
        while (!before.empty() && before.back() == ' ')
            before.pop_back();
        while (!after.empty() && after.front() == ' ')
            after.erase(after.begin());
        auto* list = new QListWidget(&box);
        list->setObjectName(QStringLiteral("RepeatsNames"));
        for (const std::string& name : names)
            list->addItem(QString::fromStdString(name));
        list->setFixedWidth(kRepeatsTextWidth);
        const QScreen* screen = box.screen();
        const int room = (screen ? screen->availableGeometry().height() : 600) - kRepeatsBoxRoom;
        const int rows = list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth();
        // As high as its rows, at most the room on the screen, but at least one row even if that
        // room is tiny or negative. With rows of 20 and a frame of 1, 10 names take 202 and show
        // in full; 100 would take 2,002 and, on an available height of 1,040, are held to 780 and
        // scroll.
        list->setFixedHeight(std::max(std::min(rows, room), list->sizeHintForRow(0) + 2 * list->frameWidth()));
        texts->addWidget(WrappedLabel(before, &box));
        texts->addWidget(list);
        texts->addWidget(WrappedLabel(after, &box));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &box);
    buttons->button(QDialogButtonBox::No)->setDefault(true);
    // With the focus here as well, Space answers No just as Enter does.
    buttons->button(QDialogButtonBox::No)->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Closing the box or pressing Escape rejects it and so counts as No.
    return box.exec() == QDialog::Accepted;
}

bool QuitBox(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(),
                    QStringLiteral("An extraction is running. Stop it and quit?"), QMessageBox::Yes | QMessageBox::No,
                    BoxParent(parent));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SummaryDialog(QWidget* parent, const ExtractionResult& result, DirectoryWording wording)
{
    ExtractionFailureSummary dialog(result, wording, BoxParent(parent));
    dialog.exec();
}

}  // namespace

// With a box installed this runs a nested event loop until the user answers. Timers and queued
// calls go on meanwhile, so a caller must expect its own state to have changed on return.
FailureChoice AskOnFailure(QWidget* parent, const std::string& text)
{
    return g_failureQuestion(parent, text);
}

bool AskToExtractRepeats(QWidget* parent, const std::string& text, const std::vector<std::string>& names)
{
    return g_repeatsQuestion(parent, text, names);
}

void ShowFailureSummary(QWidget* parent, const ExtractionResult& result, DirectoryWording wording)
{
    g_failureSummary(parent, result, wording);
}

bool AskToStopAndQuit(QWidget* parent)
{
    return g_quitQuestion(parent);
}

QuitQuestion ReplaceQuitQuestion(QuitQuestion handler)
{
    return g_quitQuestion.Replace(std::move(handler));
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

// The handlers returned by the four calls are dropped, so the earlier ones cannot be put back from
// here.
void InstallExtractionQuestionBoxes()
{
    ReplaceFailureQuestion(FailureBox);
    ReplaceRepeatsQuestion(RepeatsBox);
    ReplaceFailureSummary(SummaryDialog);
    ReplaceQuitQuestion(QuitBox);
}

std::string FailureSummaryHeading(const ExtractionResult& result)
{
    std::string heading = GroupedNumber(result.failureCount) +
                          (result.failureCount == 1 ? " file or folder" : " files and folders") +
                          " could not be extracted";
    // failureCount covers all failures, `failures` only those kept, so the clause appears just
    // when some are left out. Three failures, all kept, give "3 files and folders could not be
    // extracted."
    if (result.failureCount > result.failures.size())
        heading += "; the first " + GroupedNumber(result.failures.size()) + " are listed";
    return heading + ".";
}

// Every line ends in a newline, the last one too; a result that keeps no failures gives an empty
// string.
std::string FailureSummaryLines(const ExtractionResult& result, DirectoryWording wording)
{
    std::string lines;
    for (const ExtractionFailure& failure : result.failures)
        lines += FailureLine(failure, wording) + "\n";
    return lines;
}
