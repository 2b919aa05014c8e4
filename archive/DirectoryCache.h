#pragma once
// The open directories of one extraction, at most a fixed number of them
// whatever the tree: a directory the plan made is kept open while it is in
// use and while the cache has room; one let go is opened again below the
// nearest directory still kept (the target is always kept), one name at a
// time and without following a link (Directory::OpenSubDirectory). So a
// tree of 100,000 folders needs no more descriptors than one of ten.
//
// A directory renamed or removed under the run cannot be opened again by
// its names: Get() then says which of the plan's directories is missing.
//
// Thread-safe: the job's workers share one cache. A Get() or Keep() costs a
// hash lookup under a lock; a reopening, one open per level climbed.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "TargetDirectory.h"

struct ExtractionPlan;

class DirectoryCache {
public:
    // Directories kept open besides the target. Each worker holds two or
    // three more while it works (its directory, the one above, and one
    // being opened), so the job's descriptors stay near this number.
    static constexpr std::size_t kCapacity = 32;

    // `plan` names the directories (MakeDirectory steps) and must outlive the cache.
    DirectoryCache(const ExtractionPlan& plan, std::shared_ptr<const Directory> target,
                   std::size_t capacity = kCapacity);

    // The directory made by the step `step` (ExtractionStep::kInTarget: the
    // target), kept or opened again. Null when a directory on the way cannot
    // be opened: `error` is the errno of that open, `missing` the step that
    // made that directory.
    std::shared_ptr<const Directory> Get(std::int64_t step, int& error, std::int64_t& missing);

    // Keeps `directory`, just made and entered by the step `step`, for the
    // steps inside it; the directory used longest ago is let go when full.
    void Keep(std::int64_t step, std::shared_ptr<const Directory> directory);

private:
    using Order = std::list<std::int64_t>;  // most recently used first
    struct Kept {
        std::shared_ptr<const Directory> directory;
        Order::iterator place;
    };

    // The kept directory of `step`, now the most recently used; null if none.
    std::shared_ptr<const Directory> Find(std::int64_t step);

    const ExtractionPlan& m_plan;
    const std::shared_ptr<const Directory> m_target;
    const std::size_t m_capacity;
    std::mutex m_mutex;
    Order m_order;
    std::unordered_map<std::int64_t, Kept> m_kept;
};
