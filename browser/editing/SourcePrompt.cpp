#include "SourcePrompt.h"

#include <QFileDialog>

#include "ReplaceableHandler.h"

namespace {

QStringList ShowSourceDialog(QWidget* parent, SourceKind kind, const QString& name)
{
    switch (kind) {
    case SourceKind::Files:
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("Add Files to ") + name, QString(),
                                             QStringLiteral("All Files (*)"));
    case SourceKind::Folder: {
        const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Add Folder to ") + name);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    case SourceKind::Replacement: {
        const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Replace ") + name, QString(),
                                                          QStringLiteral("All Files (*)"));
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    }
    return {};
}

ReplaceableHandler<QStringList(QWidget*, SourceKind, const QString&)>& SourceHandler()
{
    static ReplaceableHandler<QStringList(QWidget*, SourceKind, const QString&)> prompt(ShowSourceDialog);
    return prompt;
}

}  // namespace

QStringList PromptForSources(QWidget* parent, SourceKind kind, const QString& name)
{
    return SourceHandler()(parent, kind, name);
}

SourcePrompt SetSourcePrompt(SourcePrompt prompt)
{
    return SourceHandler().Replace(std::move(prompt));
}
