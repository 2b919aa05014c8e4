// Timings of the change set on a large archive: building it over the loaded
// archive, applying 10,000 deletes one by one (each its own step, as
// Vaultpry's undo stack makes them), undoing them all and redoing them.
// Prints rows of the runner's Markdown table.
//   bench_changes ARCHIVE
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ArchiveFile.h"
#include "ChangeSet.h"
#include "TextEncoding.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_changes ARCHIVE\n");
        return 2;
    }
    const CArchiveFile archive(argv[1]);
    constexpr std::size_t kDeletes = 10000;
    std::vector<ArchiveChange> deletes;
    const std::size_t count = archive.GetEntries().size();
    for (std::size_t i = 0; i < kDeletes && i < count; ++i) {
        // Spread over the archive, so the deletes meet many folders.
        const CArchiveEntry& entry = archive.GetEntries()[i * count / kDeletes];
        ArchiveChange change;
        change.kind = ArchiveChange::Kind::Delete;
        change.path = Cp1252ToUtf8(entry.GetPath() + "\\" + entry.GetName());
        deletes.push_back(std::move(change));
    }

    Clock::time_point start = Clock::now();
    ChangeSet changes(archive);
    const long long built = MillisecondsSince(start);
    start = Clock::now();
    std::string error;
    for (const ArchiveChange& change : deletes) {
        if (!changes.Apply(change, error)) {
            std::fprintf(stderr, "bench_changes: %s\n", error.c_str());
            return 1;
        }
    }
    const long long applied = MillisecondsSince(start);
    start = Clock::now();
    while (changes.CanUndo())
        changes.Undo();
    const long long undone = MillisecondsSince(start);
    start = Clock::now();
    while (changes.CanRedo())
        changes.Redo();
    const long long redone = MillisecondsSince(start);

    std::printf("| change set over %zu files: built | %lld ms | | | |\n", count, built);
    std::printf("| apply %zu deletes, each a step | %lld ms | | | under 1 s |\n", deletes.size(), applied);
    std::printf("| undo them all | %lld ms | redo them all: %lld ms | | under 1 s |\n", undone, redone);
    return 0;
}
