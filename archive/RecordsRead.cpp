/*
 * Keeps the bytes already read as sorted, disjoint runs, and refuses a record that overlaps one of
 * them. Touching runs are merged at once, which keeps the map small.
 */
#include "RecordsRead.h"

#include <iterator>

#include "ArchiveFormat.h"

bool RecordsRead::Add(std::uint64_t position)
{
    const std::uint64_t end = position + ArchiveFormat::kRecordSize;
    // The record right behind the last one: the common case, as a listing
    // is read on.
    if (m_last != m_runs.end() && m_last->second == position) {
        const auto next = std::next(m_last);
        // A gap of fewer than 44 bytes before the next run cannot hold this record.
        if (next != m_runs.end() && next->first < end)
            return false;
        m_last->second = end;
        JoinNext(m_last);
        return true;
    }
    // The first run starting after the position; the one before it is then the only other run that
    // could overlap.
    const auto next = m_runs.upper_bound(position);
    if (next != m_runs.end() && next->first < end)
        return false;
    if (next != m_runs.begin()) {
        const auto previous = std::prev(next);
        if (previous->second > position)
            return false;
        if (previous->second == position) {
            previous->second = end;
            m_last = previous;
            JoinNext(m_last);
            return true;
        }
    }
    m_last = m_runs.emplace_hint(next, position, end);
    JoinNext(m_last);
    return true;
}

void RecordsRead::JoinNext(Runs::iterator run)
{
    const auto next = std::next(run);
    if (next != m_runs.end() && next->first == run->second) {
        run->second = next->second;
        // Erasing a map entry leaves other iterators valid, so m_last, which Add passes in, still
        // points to the joined run.
        m_runs.erase(next);
    }
}
