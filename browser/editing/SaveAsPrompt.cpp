#include "SaveAsPrompt.h"

#include <QFileDialog>

#include "ReplaceableHandler.h"

namespace {

QString ShowSaveAsDialog(QWidget* parent, const QString& proposal)
{
    // Archives have no fixed extension, so every file is offered. The
    // dialog's own overwrite question is off: a new archive never replaces
    // a file, and the caller says so.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), proposal, QStringLiteral("All Files (*)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

ReplaceableHandler<QString(QWidget*, const QString&)>& SaveAsHandler()
{
    static ReplaceableHandler<QString(QWidget*, const QString&)> prompt(ShowSaveAsDialog);
    return prompt;
}

}  // namespace

QString PromptForSaveAsPath(QWidget* parent, const QString& proposal)
{
    return SaveAsHandler()(parent, proposal);
}

SaveAsPrompt SetSaveAsPrompt(SaveAsPrompt prompt)
{
    return SaveAsHandler().Replace(std::move(prompt));
}
