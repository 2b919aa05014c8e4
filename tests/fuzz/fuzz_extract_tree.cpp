// Any bytes: the extraction job, run once with one worker and once with two,
// each into a scratch folder of its own, extracts the root folder's tree and
// then every entry by name. Each run ends, writes nothing outside its
// folder and leaves the current directory where it was; the two report the
// same failures in the same order and leave the same files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ArchiveFile.h"
#include "ExtractionJob.h"
#include "FuzzArchiveFile.h"

namespace fs = std::filesystem;

namespace {

// Every directory and file under `folder` by relative path, a file with its
// bytes (a directory with a mark no file can have: files are read whole).
std::map<std::string, std::string> ReadTree(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = item.path().lexically_relative(folder).string();
        if (item.is_symlink() || !(item.is_directory() || item.is_regular_file()))
            std::abort();  // the job makes directories and regular files only
        if (item.is_directory()) {
            tree[name] = std::string(1, '\0') + "directory";
        } else {
            std::ifstream in(item.path(), std::ios::binary);
            tree[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

ExtractionResult Extract(const CArchiveFile& archive, const ExtractionSelection& selection, const fs::path& target,
                         unsigned workers)
{
    ExtractionJob job(archive, PlanExtraction(archive, selection), target.string());
    job.SetWorkers(workers);
    ExtractionResult result = job.Run();
    if (result.targetUnusable || result.cancelled)
        std::abort();
    return result;
}

// The same outcome: every failure with every field (kind, cause, errno,
// name, folder), in the same order, and the same counts.
bool SameOutcome(const ExtractionResult& a, const ExtractionResult& b)
{
    return a.failures == b.failures && a.failureCount == b.failureCount && a.stopped == b.stopped &&
           a.stoppedBy == b.stoppedBy && a.filesWritten == b.filesWritten && a.bytesWritten == b.bytesWritten;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path base = fs::path(ScratchBase()) / ("vaultpry-fuzz-x-" + std::to_string(getpid()));
    static const fs::path one = base / "one";
    static const fs::path two = base / "two";
    fs::remove_all(base);
    fs::create_directories(one);
    fs::create_directories(two);

    const std::string path = WriteFuzzArchive(data, size);
    const CArchiveFile archive(path);
    ExtractionSelection selection;
    if (const CArchiveFolder* root = archive.GetRootFolder())
        selection.folders.push_back(root->GetName());
    for (const CArchiveEntry& entry : archive.GetEntries())
        selection.files.push_back(entry.GetName());

    const fs::path startedIn = fs::current_path();
    const ExtractionResult inOrder = Extract(archive, selection, one, 1);
    const ExtractionResult side = Extract(archive, selection, two, 2);
    if (fs::current_path() != startedIn)
        std::abort();  // no extraction moves the current directory
    if (!SameOutcome(inOrder, side) || ReadTree(one) != ReadTree(two))
        std::abort();  // the workers change how fast, never what
    // Nothing may appear beside the two targets.
    for (const auto& item : fs::directory_iterator(base)) {
        if (item.path() != one && item.path() != two)
            std::abort();
    }
    fs::remove_all(base);
    return 0;
}
