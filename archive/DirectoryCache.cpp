/*
 * Finds an extraction step's directory by climbing the plan's parent links to one still open, then
 * opening the levels below it again. The map looks entries up by step and the list orders them by
 * last use; both change together under the mutex. Directories are opened with the lock released,
 * so two workers may open the same one, and Keep then replaces the earlier handle.
 */
#include "DirectoryCache.h"

#include <string>
#include <utility>
#include <vector>

#include "ExtractionPlan.h"
#include "TextEncoding.h"

DirectoryCache::DirectoryCache(const ExtractionPlan& plan, std::shared_ptr<const Directory> target,
                               std::size_t capacity)
    : m_plan(plan), m_target(std::move(target)), m_capacity(capacity)
{}

std::shared_ptr<const Directory> DirectoryCache::Find(std::int64_t step)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_kept.find(step);
    if (found == m_kept.end())
        return nullptr;
    // Splicing moves the node itself, so the iterator stored in `place` stays valid.
    m_order.splice(m_order.begin(), m_order, found->second.place);
    return found->second.directory;
}

std::shared_ptr<const Directory> DirectoryCache::Get(std::int64_t step, int& error, std::int64_t& missing)
{
    error = 0;
    missing = ExtractionStep::kInTarget;
    if (step == ExtractionStep::kInTarget)
        return m_target;
    // Climb to the nearest directory kept, then open the way down from it.
    std::vector<std::int64_t> down;
    std::shared_ptr<const Directory> directory;
    // For step 7 inside step 4 inside the target, with neither kept, `down` becomes 7, 4 and is
    // walked backwards: 4 is opened first, then 7.
    for (std::int64_t at = step; !directory; at = m_plan.steps[static_cast<std::size_t>(at)].directory) {
        if (at == ExtractionStep::kInTarget) {
            directory = m_target;
            break;
        }
        directory = Find(at);
        if (!directory)
            down.push_back(at);
    }
    for (auto at = down.rbegin(); at != down.rend(); ++at) {
        const std::string& name = m_plan.steps[static_cast<std::size_t>(*at)].name;
        directory = directory->OpenSubDirectory(ArchiveNameToNative(name), error);
        if (!directory) {
            missing = *at;
            return nullptr;
        }
        Keep(*at, directory);
    }
    return directory;
}

void DirectoryCache::Keep(std::int64_t step, std::shared_ptr<const Directory> directory)
{
    std::shared_ptr<const Directory> letGo;  // closed after the lock is released
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_kept.find(step);
    if (found != m_kept.end()) {
        m_order.splice(m_order.begin(), m_order, found->second.place);
        found->second.directory = std::move(directory);
        return;
    }
    // Letting go drops only the cache's share; a worker still holding the directory keeps it open.
    if (m_kept.size() >= m_capacity && !m_order.empty()) {
        const auto oldest = m_kept.find(m_order.back());
        letGo = std::move(oldest->second.directory);
        m_kept.erase(oldest);
        m_order.pop_back();
    }
    // The step goes in first, so that begin() below is its own place.
    m_order.push_front(step);
    m_kept.emplace(step, Kept{std::move(directory), m_order.begin()});
}
