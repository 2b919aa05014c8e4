#include "ChangeMarks.h"

#include <QStringList>

#include "ChangeSet.h"
#include "PackTree.h"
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
    if (!node.isFolder && !node.data.entry)
        notes.append(QStringLiteral("Replaced by ") + Utf8(ShownPath(node.data.source)));
    if (node.name != node.archiveName)
        notes.append(QStringLiteral("Renamed from ") + Utf8(Cp1252ToUtf8(node.archiveName)));
    if (node.parent != node.archiveParent)
        notes.append(QStringLiteral("Moved from ") + Utf8(ArchivePathOf(node.archiveParent)));
    mark.note = notes.isEmpty() ? QStringLiteral("Changed") : notes.join(QLatin1Char('\n'));
    return mark;
}

}  // namespace change_marks
