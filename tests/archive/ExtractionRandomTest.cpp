// The engine against a plain reference on random archives with repeated and
// nested folder names: the reference walks the whole entry list for every
// folder and searches the tree from the root each time, and keeps the disk
// as a map. Directories, file bytes and messages must agree exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "AsciiCase.h"
#include "DiskTree.h"
#include "ExtractionJob.h"
#include "PortableName.h"
#include "RandomArchive.h"
#include "TestSupport.h"
#include "TextEncoding.h"

namespace fs = std::filesystem;

namespace {

// Predicts in memory what an extraction should leave on disk and report, so that the real job can
// be held against it. The test gives the same names in the same order to this model and to RunJob,
// then compares directory tree and messages. Both `disk` and `messages` build up over a whole
// round, and what earlier calls made decides whether later ones succeed, so the order of calls is
// part of the result.
class ReferenceExtraction {
public:
    ReferenceExtraction(const CArchiveFile& archive, const RandomArchive& expected)
        : m_archive(archive), m_expected(expected)
    {
    }

    void Tree(const std::string& name, const std::string& text, const std::string& at)
    {
        // The folders whose sub-folders this extraction has visited.
        std::set<const CArchiveFolder*> visited;
        // One set serves the whole recursion, but each selected name starts with an empty one, so
        // a later selection may expand the same folder again.
        Tree(name, text, at, visited);
    }

    void FileByName(const std::string& name, const std::string& at)
    {
        // The first match in entry order ends the search even when writing it fails; later files
        // of that name are never tried.
        for (const ExpectedEntry& entry : m_expected.entries) {
            if (EqualIgnoringAsciiCase(entry.name, name)) {
                WriteFile(entry, at);
                return;
            }
        }
        messages.push_back("Could not find file " + Cp1252ToUtf8(name) + ".");
    }

    DiskTree disk;
    std::vector<std::string> messages;

private:
    // A name must be a single path component: "a/b", "C:x", ".." and the empty name are all
    // refused.
    static bool Plain(const std::string& name)
    {
        const bool plain =
            !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
#ifdef _WIN32
        return plain && IsPortableName(name);  // "a." would be "a" there
#else
        return plain;
#endif
    }
    // Keys are UTF-8 paths relative to the target, joined with "/"; an empty `at` means the target
    // itself.
    static std::string Join(const std::string& at, const std::string& name)
    {
        return at.empty() ? Cp1252ToUtf8(name) : at + "/" + Cp1252ToUtf8(name);
    }
    // Looks at a folder before its sub-folders and compares exactly, so of several folders with
    // one name the first in depth-first order hides the rest. A null root gives null.
    static const CArchiveFolder* Find(const CArchiveFolder* folder, const std::string& name)
    {
        if (!folder || folder->GetName() == name)
            return folder;
        for (const CArchiveFolder* sub : folder->m_subFolders) {
            if (const CArchiveFolder* found = Find(sub, name))
                return found;
        }
        return nullptr;
    }

    void WriteFile(const ExpectedEntry& entry, const std::string& at)
    {
        const std::string path = Join(at, entry.name);
        // Only a directory blocks a file. An existing file is replaced, so of two entries with the
        // same path the later one's bytes remain.
        if (!Plain(entry.name) || disk.directories.count(path))
            messages.push_back("Could not create file " + Cp1252ToUtf8(entry.name));
        else
            disk.files[path] = entry.data;
    }

    void Tree(const std::string& name, const std::string& text, const std::string& at,
              std::set<const CArchiveFolder*>& visited)
    {
        const std::string path = Join(at, name);
        // A refused name or an occupied path costs one message and the whole subtree: no files or
        // sub-folders below it are tried.
        if (!Plain(name) || disk.directories.count(path) || disk.files.count(path)) {
            messages.push_back(text + Cp1252ToUtf8(name));
            return;
        }
        disk.directories.insert(path);
        // Files come before sub-folders: a file "X" written here makes a sub-folder "X" fail
        // afterwards, and messages follow the same order.
        for (const ExpectedEntry& entry : m_expected.entries) {
            // `last` points at the final backslash, so the substring test covers only the last
            // component: "MAPS" matches "\ROOT\MAPS2", "ROOT" does not. A path without a backslash
            // belongs to no folder.
            const char* last = std::strrchr(entry.path.c_str(), '\\');
            if (last && std::strstr(last, name.c_str()))
                WriteFile(entry, path);
        }
        const CArchiveFolder* folder = Find(m_archive.GetRootFolder(), name);
        // The lookup is by name, so it may find another folder than the one being walked.
        // Expanding each found folder once ends the recursion when a folder holds its own name;
        // the directory and its files are already made by then.
        if (folder && visited.insert(folder).second) {
            for (const CArchiveFolder* sub : folder->m_subFolders)
                Tree(sub->GetName(), text, path, visited);
        }
    }

    const CArchiveFile& m_archive;
    const RandomArchive& m_expected;
};

// Parents come before their sub-folders, and repeated names stay in the list.
std::vector<const CArchiveFolder*> AllFolders(const CArchiveFolder* folder)
{
    std::vector<const CArchiveFolder*> all;
    if (!folder)
        return all;
    all.push_back(folder);
    for (const CArchiveFolder* sub : folder->m_subFolders) {
        const auto below = AllFolders(sub);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

// Runs `selection` as one job into `target` and gives the failures' texts.
std::vector<std::string> RunJob(const CArchiveFile& archive, ExtractionSelection selection, const std::string& target,
                                unsigned workers)
{
    ExtractionJob job(archive, PlanExtraction(archive, selection), target);
    job.SetWorkers(workers);
    const ExtractionResult result = job.Run();
    // These outcomes concern the job as a whole and have no counterpart in the reference, which
    // models only failures of single items.
    EXPECT_FALSE(result.targetUnusable || result.notEnoughSpace || result.cancelled);
    std::vector<std::string> texts;
    for (const ExtractionFailure& failure : result.failures)
        texts.push_back(FailureText(failure, selection.directoryWording));
    return texts;
}

// In order on one thread, and spread over several.
class ExtractionRandom : public testing::TestWithParam<unsigned> {};
INSTANTIATE_TEST_SUITE_P(Workers, ExtractionRandom, testing::Values(1u, 4u));

TEST_P(ExtractionRandom, MatchesTheReferenceWalks)
{
    const fs::path startedIn = fs::current_path();
    // The fixed seed gives both worker counts the same sequence of archives and selections.
    std::mt19937 rng(20261215);
    RandomArchiveOptions options;
    options.maxFolders = 20;
    options.maxFilesPerFolder = 4;
    options.maxFileSize = 40;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const RandomArchive generated = MakeRandomArchive(rng, options);
        WriteFileBytes(dir / "a.dat", generated.bytes);
        CArchiveFile archive(dir / "a.dat");
        // The reference takes files from the generator but folders from the loaded archive, so the
        // two must describe the same content.
        ASSERT_TRUE(archive.GetLoadReport().ReadWhole());
        ReferenceExtraction reference(archive, generated);

        fs::create_directory(dir / "t");
        // One selection: every folder once, the root last (its directory may exist by then),
        // and a few names that are no folder's.
        std::vector<std::string> names;
        for (const CArchiveFolder* folder : AllFolders(archive.GetRootFolder()))
            names.push_back(folder->GetName());
        // Repeated names are shuffled along with the rest; selecting one again meets the directory
        // made the first time and yields a message.
        std::shuffle(names.begin(), names.end(), rng);
        names.push_back("S");
        names.push_back("");
        ExtractionSelection folders;
        // Must fit the message prefix passed to `reference.Tree` below, as the texts are compared
        // in full.
        folders.directoryWording = DirectoryWording::Make;
        for (const std::string& name : names) {
            folders.folders.push_back(name);
            reference.Tree(name, "Could not make directory ", "");
        }
        std::vector<std::string> texts = RunJob(archive, folders, dir / "t", GetParam());

        fs::create_directory(dir / "t/files");
        // The test makes this directory itself, so the reference has to be told of it before the
        // trees are compared.
        reference.disk.directories.insert("files");
        std::vector<std::string> files = {"nothing", "s", "map"};
        for (const ExpectedEntry& entry : generated.entries) {
            files.push_back(entry.name);
            std::string changed = entry.name;
            // Raises random letters, so "map" may be asked for as "mAp"; the file is still written
            // under its stored name.
            for (char& c : changed)
                c = rng() % 2 ? AsciiUpper(c) : c;
            files.push_back(changed);
        }
        ExtractionSelection byName;
        for (const std::string& name : files) {
            byName.files.push_back(name);
            reference.FileByName(name, "files");
        }
        const std::vector<std::string> fileTexts = RunJob(archive, byName, dir / "t/files", GetParam());
        texts.insert(texts.end(), fileTexts.begin(), fileTexts.end());

        // Compared in order: the folder job's messages first, then the file job's, as the
        // reference gathered them.
        EXPECT_EQ(texts, reference.messages);
        EXPECT_EQ(fs::current_path(), startedIn);
        EXPECT_EQ(ReadDiskTree(dir / "t"), reference.disk);
    }
}

}  // namespace
