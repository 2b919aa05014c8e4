/*
 * Sends each request for a file name through one replaceable function, which starts out as Qt's
 * modal open dialog.
 */
#include "FileOpenPrompt.h"

#include <QFileDialog>

#include "ReplaceableHandler.h"

namespace {

QString ShowOpenDialog(QWidget* parent)
{
    // Archives have no fixed extension, so every file is offered.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), QStringLiteral("All Files (*)"));
}

ReplaceableHandler<QString(QWidget*)>& Prompt()
{
    // Constructed on first use, so a replacement can be installed even during another file's
    // static initialisation.
    static ReplaceableHandler<QString(QWidget*)> prompt(ShowOpenDialog);
    return prompt;
}

}  // namespace

QString PromptForFileToOpen(QWidget* parent)
{
    return Prompt()(parent);
}

OpenFilePrompt SetOpenFilePrompt(OpenFilePrompt prompt)
{
    return Prompt().Replace(std::move(prompt));
}
