#pragma once
// The bytes of an archive the load walk has read records from, so that no
// byte is read as part of two records: then the walk reads at most as many
// records as the file holds side by side, however its listings point into
// each other, and the model never outgrows the file.
//
// Kept as runs of adjacent records (start and end of each), which a valid
// archive has one of per listing, or fewer. Reading on behind the last record
// costs no search; any other record one search among the runs.
#include <cstdint>
#include <map>

class RecordsRead {
public:
    // Marks the record of 44 bytes at `position` as read. False, marking
    // nothing, when any of its bytes belongs to a record read before.
    bool Add(std::uint64_t position);

private:
    using Runs = std::map<std::uint64_t, std::uint64_t>;  // start -> end; never touching each other

    // Joins the run `run` with the one behind it when they touch.
    void JoinNext(Runs::iterator run);

    Runs m_runs;
    Runs::iterator m_last = m_runs.end();  // the run the last record went to
};
