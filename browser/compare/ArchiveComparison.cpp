#include "ArchiveComparison.h"

#include <string_view>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "DirView.h"
#include "FolderTreeModel.h"
#include "LoadDamageText.h"
#include "TextEncoding.h"

namespace {

std::vector<const CArchiveFolder*> Folders(const std::vector<CArchiveFolder*>& folders)
{
    return std::vector<const CArchiveFolder*>(folders.begin(), folders.end());
}

std::vector<const CArchiveFolder*> RootOf(const CArchiveFile& archive)
{
    if (const CArchiveFolder* root = archive.GetRootFolder())
        return {root};
    return {};
}

}  // namespace

ArchiveComparison::ArchiveComparison(std::unique_ptr<CArchiveFile> other, const CArchiveFile& shown)
    : m_other(std::move(other)), m_shown(shown)
{
    m_otherName = QString::fromStdString(NativeToUtf8(m_other->GetArchiveName()));
    m_diff = CompareArchives(*m_other, m_shown);
    for (const ArchiveDifference& difference : m_diff.differences) {
        switch (difference.kind) {
        case ArchiveDifference::Kind::Added:
            ++m_counts.added;
            m_shownMarks.emplace(difference.newEntry, RowMark::Added);
            break;
        case ArchiveDifference::Kind::Changed:
            ++m_counts.changed;
            m_shownMarks.emplace(difference.newEntry, RowMark::Changed);
            break;
        case ArchiveDifference::Kind::Removed:
            ++m_counts.removed;
            m_removed.insert(difference.oldEntry);
            break;
        }
        // Every folder above the file holds a difference: "VAULT", "VAULT/ART".
        const std::string& path = difference.path;
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            const std::size_t nameStart = path.rfind('/', slash - 1);
            m_differingPaths.insert(path.substr(0, slash));
            m_differingNames.insert(nameStart == std::string::npos || slash == 0
                                        ? path.substr(0, slash)
                                        : path.substr(nameStart + 1, slash - nameStart - 1));
        }
    }
}

ArchiveComparison::~ArchiveComparison() = default;

std::unique_ptr<ArchiveComparison> ArchiveComparison::Open(const CArchiveFile& shown, const std::string& path,
                                                           std::string& error)
{
    ArchiveSource::Opened opened = ArchiveSource::Open(path);
    if (!opened.source) {
        error = "Could not open file " + NativeToUtf8(path) + (opened.error.empty() ? "" : ": " + opened.error);
        return nullptr;
    }
    auto other = std::make_unique<CArchiveFile>(std::move(opened.source), path);
    return std::make_unique<ArchiveComparison>(std::move(other), shown);
}

QString ArchiveComparison::CountsText(const Counts& counts)
{
    return QStringLiteral("%1 added, %2 changed, %3 removed")
        .arg(static_cast<qulonglong>(counts.added))
        .arg(static_cast<qulonglong>(counts.changed))
        .arg(static_cast<qulonglong>(counts.removed));
}

std::string ArchiveComparison::ProblemText() const
{
    std::string text;
    const LoadReport& report = m_other->GetLoadReport();
    if (!report.ReadWhole()) {
        text = std::string(report.NotAnArchive() ? "Not an archive: " : "Damaged archive: ") +
               NativeToUtf8(m_other->GetArchivePath()) + ": ";
        const std::vector<std::string> lines = LoadDamageLines(report);
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i > 0 ? "; " : "") + lines[i];
        text += ". It was compared as far as it was read.";
    }
    if (m_diff.readFailed) {
        const std::string archivePath = m_diff.failedInNew ? m_shown.GetArchivePath() : m_other->GetArchivePath();
        text += (text.empty() ? "" : "\n") + std::string("Could not read ") + Cp1252ToUtf8(m_diff.failedPath) + " in " +
                NativeToUtf8(archivePath) +
                ": the archive ends inside the file's data. The files after it were not compared.";
    }
    return text;
}

RowMark ArchiveComparison::FolderRowMark(const std::string& name, QString& note) const
{
    if (!m_other->FindFolder(name)) {
        note = AddedNote();
        return RowMark::Added;
    }
    if (m_differingNames.count(name) != 0) {
        note = HoldsDifferencesNote();
        return RowMark::Changed;
    }
    return RowMark::None;
}

RowMark ArchiveComparison::FileRowMark(const CArchiveEntry& entry, QString& note) const
{
    const auto found = m_shownMarks.find(&entry);
    if (found == m_shownMarks.end())
        return RowMark::None;
    note = found->second == RowMark::Added ? AddedNote() : ChangedNote();
    return found->second;
}

FolderContents ArchiveComparison::MissingRows(const std::string& folderName, bool ownFilesOnly,
                                              const FolderContents& shown) const
{
    // The other side listed by the same rule: of its rows, those the
    // archive shown lacks.
    const FolderContents other =
        ownFilesOnly ? ListOwnFolderContents(*m_other, folderName) : ListFolderContents(*m_other, folderName);
    FolderContents missing;
    const std::unordered_set<std::string_view> shownFolders(shown.subFolders.begin(), shown.subFolders.end());
    std::unordered_set<std::string_view> added;
    for (const std::string& folder : other.subFolders) {
        if (shownFolders.count(folder) == 0 && added.insert(folder).second)
            missing.subFolders.push_back(folder);
    }
    for (const CArchiveEntry* entry : other.files) {
        if (m_removed.count(entry) != 0)
            missing.files.push_back(entry);
    }
    return missing;
}

void ArchiveComparison::MarkTree(FolderTreeModel& model, const QModelIndex& topItem) const
{
    const bool differs = MarkChildren(model, topItem, RootOf(m_shown), RootOf(*m_other), std::string());
    if (differs || !m_diff.differences.empty())
        model.SetItemMark(topItem, RowMark::Changed, HoldsDifferencesNote());
}

bool ArchiveComparison::MarkChildren(FolderTreeModel& model, const QModelIndex& item,
                                     const std::vector<const CArchiveFolder*>& shownFolders,
                                     const std::vector<const CArchiveFolder*>& otherFolders,
                                     const std::string& parentPath) const
{
    // Folders of one name pair up in listing order, as the files of one path do.
    std::unordered_map<std::string_view, std::vector<std::size_t>> otherByName;
    for (std::size_t i = otherFolders.size(); i-- > 0;)
        otherByName[otherFolders[i]->NameBytes()].push_back(i);
    std::vector<bool> paired(otherFolders.size(), false);

    bool differs = false;
    for (std::size_t row = 0; row < shownFolders.size(); ++row) {
        const CArchiveFolder& folder = *shownFolders[row];
        const QModelIndex child = model.index(static_cast<int>(row), 0, item);
        auto same = otherByName.find(folder.NameBytes());
        if (same == otherByName.end() || same->second.empty()) {
            model.SetItemMark(child, RowMark::Added, AddedNote());
            MarkAddedBelow(model, child, folder);
            differs = true;
            continue;
        }
        const std::size_t otherIndex = same->second.back();
        same->second.pop_back();
        paired[otherIndex] = true;
        const std::string path =
            parentPath.empty() ? folder.GetName() : parentPath + '/' + std::string(folder.NameBytes());
        const bool below = MarkChildren(model, child, Folders(folder.m_subFolders),
                                        Folders(otherFolders[otherIndex]->m_subFolders), path);
        if (below || m_differingPaths.count(path) != 0) {
            model.SetItemMark(child, RowMark::Changed, HoldsDifferencesNote());
            differs = true;
        }
    }
    for (std::size_t i = 0; i < otherFolders.size(); ++i) {
        if (!paired[i]) {
            AppendRemoved(model, item, *otherFolders[i]);
            differs = true;
        }
    }
    return differs;
}

void ArchiveComparison::MarkAddedBelow(FolderTreeModel& model, const QModelIndex& item,
                                       const CArchiveFolder& folder) const
{
    for (std::size_t row = 0; row < folder.m_subFolders.size(); ++row) {
        const QModelIndex child = model.index(static_cast<int>(row), 0, item);
        model.SetItemMark(child, RowMark::Added, AddedNote());
        MarkAddedBelow(model, child, *folder.m_subFolders[row]);
    }
}

void ArchiveComparison::AppendRemoved(FolderTreeModel& model, const QModelIndex& parent,
                                      const CArchiveFolder& folder) const
{
    const QModelIndex item =
        model.AppendItem(parent, ArchiveTextToQString(folder.GetName()), CDirView::ClosedFolderImage);
    model.SetItemMark(item, RowMark::Removed, MissingNote());
    // The loader nests folders at most ten deep, which bounds the recursion.
    for (const CArchiveFolder* sub : folder.m_subFolders)
        AppendRemoved(model, item, *sub);
}
