/*
 * Turns a tree of nodes into archive bytes in two passes. The first works through a growing queue
 * of listings, writes the folder and end records and sets the files aside, because file data can
 * start only where the last listing ends. The second writes the file records, now that their
 * offsets are known, and the data.
 */
#include "ArchiveTree.h"

#include <cstdint>
#include <utility>

#include "ArchiveBuilder.h"
#include "ArchiveFormat.h"

std::string BuildArchiveBytes(const std::vector<ArchiveNode>& top)
{
    using ArchiveFormat::kRecordSize;
    // Listings are laid out one after the other in the order they are
    // reached; each folder record points at its listing further on.
    struct PendingListing {
        const std::vector<ArchiveNode>* entries;
        std::uint64_t at;
    };
    ArchiveBuilder builder;
    std::vector<PendingListing> listings{{&top, 0}};
    // One slot per entry and one for the end record: two entries put the next listing at 3 *
    // kRecordSize.
    std::uint64_t nextListing = kRecordSize * (top.size() + 1);
    std::vector<std::pair<const ArchiveNode*, std::uint64_t>> files;  // record position
    for (size_t i = 0; i < listings.size(); ++i) {
        // Copied, because push_back below may move the vector's storage.
        const PendingListing listing = listings[i];
        std::uint64_t at = listing.at;
        for (const ArchiveNode& node : *listing.entries) {
            if (node.folder) {
                builder.Folder(at, node.name, static_cast<std::uint32_t>(nextListing));
                listings.push_back({&node.children, nextListing});
                nextListing += kRecordSize * (node.children.size() + 1);
            } else {
                files.emplace_back(&node, at);
            }
            at += kRecordSize;
        }
        builder.End(at);
    }
    std::uint64_t data = nextListing;
    for (const auto& [node, at] : files) {
        builder.File(at, node->name, static_cast<std::uint32_t>(node->data.size()), static_cast<std::uint32_t>(data));
        builder.Bytes(data, node->data);
        data += node->data.size();
    }
    return builder.bytes();
}
