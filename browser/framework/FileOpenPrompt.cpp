#include "FileOpenPrompt.h"

#include <QFileDialog>

namespace {

QString ShowOpenDialog(QWidget* parent)
{
    // Archives have no fixed extension, so every file is offered.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), QStringLiteral("All Files (*)"));
}

OpenFilePrompt& CurrentPrompt()
{
    static OpenFilePrompt prompt = ShowOpenDialog;
    return prompt;
}

}  // namespace

QString PromptForFileToOpen(QWidget* parent)
{
    return CurrentPrompt()(parent);
}

OpenFilePrompt SetOpenFilePrompt(OpenFilePrompt prompt)
{
    if (!prompt)
        prompt = ShowOpenDialog;
    OpenFilePrompt previous = std::move(CurrentPrompt());
    CurrentPrompt() = std::move(prompt);
    return previous;
}
