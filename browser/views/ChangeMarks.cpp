#include "ChangeMarks.h"

#include <algorithm>

#include <QStringList>

#include "ChangeSet.h"
#include "PackTree.h"
#include "SessionFolder.h"
#include "TextEncoding.h"

namespace change_marks {

namespace {

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The folder's path as the archive held it, before any rename or move.
std::string ArchivePathOf(const ChangeNode* folder)
{
    std::string path;
    for (; folder && folder->archiveParent; folder = folder->archiveParent)
        path.insert(0, '\\' + Cp1252ToUtf8(folder->archiveName));
    return path.empty() ? "\\" : path;
}

}  // namespace

std::string PathOf(const ChangeNode& node)
{
    std::string path;
    for (const ChangeNode* at = &node; at && at->parent; at = at->parent)
        path.insert(0, '\\' + Cp1252ToUtf8(at->name));
    return path.empty() ? "\\" : path;
}

bool IsShown(const ChangeNode& node)
{
    for (const ChangeNode* at = &node; at; at = at->parent) {
        if (!at->live)
            return false;
    }
    return true;
}

const ChangeNode* FindArchiveItem(const ChangeSet& changes, const std::string& archivePath)
{
    const ChangeNode* at = &changes.Top();
    std::string component;
    std::string name;
    std::size_t start = 0;
    while (at && start <= archivePath.size()) {
        const std::size_t end = std::min(archivePath.find_first_of("\\/", start), archivePath.size());
        component = archivePath.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        if (!Utf8ToCp1252(component, name))
            return changes.Find(archivePath);
        // The first of that name in listing order; of the top-level folders
        // the last, which is the root.
        const ChangeNode* next = nullptr;
        const auto& folders = at->folders;
        auto matches = [&](const ChangeNode* node) {
            return node->live && node->fromArchive && node->archiveParent == at && node->archiveName == name;
        };
        if (!at->parent) {
            for (auto it = folders.rbegin(); it != folders.rend() && !next; ++it)
                next = matches(*it) ? *it : nullptr;
        } else {
            for (auto it = folders.begin(); it != folders.end() && !next; ++it)
                next = matches(*it) ? *it : nullptr;
        }
        if (!next)
            return changes.Find(archivePath);
        at = next;
    }
    return at;
}

Mark MarkOf(const ChangeNode& node)
{
    Mark mark;
    if (!node.parent)
        return mark;
    // An item a change made is added while it lives (the folders an add
    // brings are not flagged as changed); one of the archive, when flagged.
    if (!node.fromArchive) {
        mark.mark = RowMark::Added;
        const std::filesystem::path& source = node.isFolder ? node.addedFrom : node.data.source;
        mark.note = source.empty() ? QStringLiteral("Added as a new folder")
                                   : QStringLiteral("Added from ") + Utf8(ShownPath(source));
        return mark;
    }
    if (!node.changed)
        return mark;
    mark.mark = RowMark::Changed;
    QStringList notes;
    if (!node.isFolder && !node.data.entry) {
        // A file put back is replaced by Vaultpry's own copy of what its
        // program saved, whose place in the session folder tells nothing.
        const QString session = SessionFolderPath();
        const QString source = Utf8(ShownPath(node.data.source));
        notes.append(!session.isEmpty() && source.startsWith(session + QLatin1Char('/'))
                         ? QStringLiteral("Put back from its program")
                         : QStringLiteral("Replaced by ") + source);
    }
    if (node.name != node.archiveName)
        notes.append(QStringLiteral("Renamed from ") + Utf8(Cp1252ToUtf8(node.archiveName)));
    if (node.parent != node.archiveParent)
        notes.append(QStringLiteral("Moved from ") + Utf8(ArchivePathOf(node.archiveParent)));
    mark.note = notes.isEmpty() ? QStringLiteral("Changed") : notes.join(QLatin1Char('\n'));
    return mark;
}

}  // namespace change_marks
