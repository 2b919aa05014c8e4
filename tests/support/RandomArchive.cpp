/*
 * Grows a random tree of folders and files, lays it out as an archive image and records what a
 * reader of that image must report. The tree comes first, then a position for each node, and only
 * then are listings and data written through ArchiveBuilder while the expected entries are
 * collected. Positions must be complete before writing starts, since a listing holds the offsets
 * of its items. All random choices draw on the caller's generator, so the same state and options
 * repeat the archive under the same standard library.
 */
#include "RandomArchive.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "ArchiveBuilder.h"
#include "ArchiveFormat.h"

namespace {

struct Node {
    std::string name;
    bool isFolder = false;
    std::string data;                            // files
    std::vector<std::unique_ptr<Node>> items;    // folders, in listing order
    std::uint64_t position = 0;                  // listing (folder) or data (file)
};

std::string RandomName(std::mt19937& rng)
{
    // A small alphabet so that names repeat and contain one another.
    static const std::vector<std::string> pieces = {"MAP", "S", "DATA", "a", "\xE9t\xE9", "2", "\x80", " x", "."};
    std::string name;
    const int count = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < count; ++i)
        name += pieces[rng() % pieces.size()];
    // A bare "." or ".." would read as a path step, so two "." pieces become ".._".
    if (name == "." || name == "..")
        name += "_";
    if (rng() % 20 == 0)
        name = std::string(32, 'L');  // fills the whole name field
    return name.substr(0, 32);
}

}  // namespace

RandomArchive MakeRandomArchive(std::mt19937& rng, const RandomArchiveOptions& options)
{
    using ArchiveFormat::kRecordSize;

    // The tree: a root, then folders hung under random earlier folders.
    auto root = std::make_unique<Node>();
    root->name = RandomName(rng);
    root->isFolder = true;
    // Folders with their depth, the root being 1. The raw pointers stay valid when the owning
    // unique_ptr is moved into a parent, because the node itself stays where it is.
    std::vector<std::pair<Node*, int>> folders = {{root.get(), 1}};
    const int folderCount = static_cast<int>(rng() % options.maxFolders);
    for (int i = 0; i < folderCount; ++i) {
        // Copied, not bound by reference: the push_back below may reallocate `folders` before
        // `parent` is used.
        auto [parent, depth] = folders[rng() % folders.size()];
        if (depth >= options.maxDepth)
            continue;
        auto folder = std::make_unique<Node>();
        folder->name = RandomName(rng);
        folder->isFolder = true;
        folders.push_back({folder.get(), depth + 1});
        parent->items.push_back(std::move(folder));
    }
    std::vector<Node*> fileHolders;
    for (auto& [folder, depth] : folders)
        fileHolders.push_back(folder);
    Node top;
    top.isFolder = true;
    for (Node* folder : fileHolders) {
        const int files = static_cast<int>(rng() % (options.maxFilesPerFolder + 1));
        for (int i = 0; i < files; ++i) {
            auto file = std::make_unique<Node>();
            file->name = RandomName(rng);
            const int size = static_cast<int>(rng() % (options.maxFileSize + 1));
            for (int b = 0; b < size; ++b)
                file->data += static_cast<char>(rng());
            // Picks a slot from the front up to the end, so files land between sub-folders: two
            // items give 0, 1 or 2.
            const auto at = folder->items.empty() ? 0 : rng() % (folder->items.size() + 1);
            folder->items.insert(folder->items.begin() + static_cast<long>(at), std::move(file));
        }
    }
    top.items.push_back(std::move(root));
    if (options.topLevelFiles && rng() % 2) {
        auto file = std::make_unique<Node>();
        file->name = RandomName(rng);
        file->data = "top";
        top.items.insert(top.items.begin() + static_cast<long>(rng() % 2), std::move(file));
    }

    // The layout: the top-level listing at 0, every other chunk in random order.
    std::vector<Node*> chunks;
    std::vector<Node*> stack = {&top};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node != &top)
            chunks.push_back(node);
        for (auto& item : node->items)
            stack.push_back(item.get());
    }
    std::shuffle(chunks.begin(), chunks.end(), rng);
    auto chunkSize = [](const Node* node) {
        // A listing takes one record more than it has items, for its end: two items need three
        // records.
        return node->isFolder ? (node->items.size() + 1) * kRecordSize : node->data.size();
    };
    std::uint64_t next = chunkSize(&top);
    for (Node* chunk : chunks) {
        // About one chunk in three gets a gap of 0 to 49 bytes: with next at 100, a gap of 7 and
        // 20 bytes of data, the position is 107 and next becomes 127.
        next += rng() % 3 == 0 ? rng() % 50 : 0;
        chunk->position = next;
        next += chunkSize(chunk);
    }

    ArchiveBuilder builder;
    RandomArchive result;
    auto writeListing = [&](const Node& folder, std::uint64_t at) {
        for (const auto& item : folder.items) {
            const auto offset = static_cast<std::uint32_t>(item->position);
            if (item->isFolder)
                builder.Folder(at, item->name, offset);
            else
                builder.File(at, item->name, static_cast<std::uint32_t>(item->data.size()), offset);
            if (rng() % 4 == 0)  // noise in the bytes a reader ignores
                builder.Bytes(at + 33, std::string(1, static_cast<char>(rng())));
            at += kRecordSize;
        }
        builder.End(at);
        if (rng() % 4 == 0)
            builder.Bytes(at + 36, "junkjunk");
    };
    // Reading order, depth first, gives what the reader must report.
    std::function<void(const Node&, std::uint64_t, const std::string&)> emit =
        [&](const Node& folder, std::uint64_t at, const std::string& path) {
            writeListing(folder, at);
            for (const auto& item : folder.items) {
                if (item->isFolder) {
                    // The top has an empty path, so a root MAP gives \MAP and its sub-folder S
                    // gives \MAP\S.
                    const std::string subPath = path + "\\" + item->name;
                    result.folderPaths.push_back(subPath);
                    emit(*item, item->position, subPath);
                } else {
                    builder.Bytes(item->position, item->data);
                    result.entries.push_back({path, item->name, static_cast<std::uint32_t>(item->data.size()),
                                              static_cast<std::uint32_t>(item->position), item->data});
                }
            }
        };
    emit(top, 0, "");
    if (builder.bytes().size() < next)
        builder.Bytes(next, "");
    result.bytes = builder.bytes();
    // The image must reach the end of the layout even when the last chunk is an empty file behind
    // a gap, which has no byte of its own to extend it.
    result.bytes.resize(next, '\0');
    return result;
}
