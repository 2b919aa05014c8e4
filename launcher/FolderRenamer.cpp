/*
 * Checks a rename against one listing of the folder, then leaves the move to RenameNoReplace.
 * Resolve holds the name rules for CheckRename and for the Rename of case-sensitive systems; on
 * Windows, Rename goes straight to the system. RemoveSecondName is the one operation that takes a
 * name away, and it first makes sure the same file has another.
 */
#include "FolderRenamer.h"

#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "WideText.h"
#endif

FolderRenamer::FolderRenamer() : FolderRenamer(FolderHandle(".")) {}

// Works on the given names alone and touches no file. `source` is set as soon as the match is
// unique, so it also holds a name when the answer is EEXIST.
int FolderRenamer::Resolve(const std::vector<std::string>& names, const std::string& from, const std::string& to,
                           const std::string& vacated, std::string& source) const
{
    const std::vector<std::string> sources = MatchesIgnoringCase(names, from);
    if (sources.empty())
        return ENOENT;
    if (sources.size() > 1)
        return ENOTUNIQ;
    source = sources.front();
    // A name that matches several entries moves none of them away.
    const std::vector<std::string> leaving = MatchesIgnoringCase(names, vacated);
    // Say vdtheme.ini is to become Theme.ini while Theme.ini exists. With Theme.ini as `vacated`
    // the target counts as free; with `vacated` empty the answer is EEXIST.
    const std::string gone = leaving.size() == 1 ? leaving.front() : std::string();
    // The source itself does not take the target: changing only the case of
    // a name leaves one variant, as on Windows.
    for (const std::string& match : MatchesIgnoringCase(names, to))
        if (match != source && match != gone)
            return EEXIST;
    return 0;
}

int FolderRenamer::CheckRename(const std::string& from, const std::string& to, const std::string& vacated) const
{
    std::vector<std::string> names;
    if (int error = m_folder.List(names))
        return error;
    std::string source;
    return Resolve(names, from, to, vacated, source);
}

int FolderRenamer::RemoveSecondName(const std::string& name, const std::string& other) const
{
    const std::string entry = m_folder.Find(name);
    const std::string kept = m_folder.Find(other);
    if (entry.empty() || kept.empty())
        return ENOENT;
    EntryInfo removed, staying;
    if (int error = m_folder.Stat(entry, removed))
        return error;
    if (int error = m_folder.Stat(kept, staying))
        return error;
    // Inode numbers are unique only within a device, so both must agree. When both arguments lead
    // to the same entry, removing it would delete the file's only known name, hence the first
    // test.
    if (entry == kept || removed.device != staying.device || removed.inode != staying.inode)
        return EEXIST;
#ifdef _WIN32
    return DeleteFileW((Widen(m_folder.path()) + L"\\" + Widen(entry)).c_str()) ? 0 : LastErrorAsErrno();
#else
    return m_calls.unlink(m_folder.fd(), entry.c_str());
#endif
}

#ifdef _WIN32

FolderRenamer::FolderRenamer(FolderHandle folder) : m_folder(std::move(folder)) {}
FolderRenamer::FolderRenamer(const std::string& folder) : FolderRenamer(FolderHandle(folder)) {}

int FolderRenamer::Rename(const std::string& from, const std::string& to) const
{
    // Windows itself ignores case, and never replaces here.
    const std::wstring folder = Widen(m_folder.path()) + L"\\";
    return RenameNoReplace(folder + Widen(from), folder + Widen(to));
}

#else

FolderRenamer::FolderRenamer(FolderHandle folder, RenameCalls calls)
    : m_folder(std::move(folder)), m_calls(std::move(calls))
{
}

FolderRenamer::FolderRenamer(const std::string& folder, RenameCalls calls)
    : FolderRenamer(FolderHandle(folder), std::move(calls))
{
}

int FolderRenamer::Rename(const std::string& from, const std::string& to) const
{
    std::vector<std::string> names;
    if (int error = m_folder.List(names))
        return error;
    std::string source;
    if (int error = Resolve(names, from, to, {}, source))
        return error;
    // The entry already has the wanted spelling. A change of case alone, such as THEME.INI to
    // Theme.ini, differs here and goes on to the rename.
    if (source == to)
        return 0;

    return RenameNoReplace(m_folder.fd(), source.c_str(), to.c_str(), m_calls);
}

#endif
