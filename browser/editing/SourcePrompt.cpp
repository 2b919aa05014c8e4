#include "SourcePrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ReplaceableHandler.h"

namespace {

// Where the dialogs start: the home folder, then the folder of the last
// pick, since a modder adds one file after another from the same place (the
// program's current folder means nothing to them).
QString& StartFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

QStringList Picked(const QStringList& paths)
{
    if (!paths.isEmpty())
        StartFolder() = QFileInfo(paths.first()).absolutePath();
    return paths;
}

QStringList ShowSourceDialog(QWidget* parent, SourceKind kind, const QString& name)
{
    switch (kind) {
    case SourceKind::Files:
        return Picked(QFileDialog::getOpenFileNames(parent, QStringLiteral("Add Files to ") + name, StartFolder(),
                                                    QStringLiteral("All Files (*)")));
    case SourceKind::Folder: {
        const QString folder =
            QFileDialog::getExistingDirectory(parent, QStringLiteral("Add Folder to ") + name, StartFolder());
        return Picked(folder.isEmpty() ? QStringList() : QStringList{folder});
    }
    case SourceKind::Replacement: {
        const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Replace ") + name, StartFolder(),
                                                          QStringLiteral("All Files (*)"));
        return Picked(file.isEmpty() ? QStringList() : QStringList{file});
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
