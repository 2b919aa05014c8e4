#pragma once
// What an archive's load found: whether the file opened (and why not), how
// many records of each kind it read, and each kind of damage with how often
// it came and where it came first. The load shows nothing; its callers turn
// this into boxes (the browser) or lines and an exit status (vpry).
#include <cstdint>
#include <string>

// One kind of damage: how many times the walk met it, and the position of
// the record it met first.
struct LoadDamage {
    std::uint64_t count = 0;
    std::uint64_t firstAt = 0;

    void Note(std::uint64_t position)
    {
        if (count++ == 0)
            firstAt = position;
    }
    explicit operator bool() const { return count != 0; }
};

struct LoadReport {
    // The system's reason the file could not be opened ("No such file or
    // directory"); empty when it was.
    std::string openError;
    bool opened = false;

    // File, folder and end records read.
    std::uint64_t validRecords = 0;

    // Records of a type that is none of those three; each is skipped.
    LoadDamage unknownRecords;
    // The file ends inside a listing (or a read failed there): at the record
    // that does not fit. The walk ends there.
    LoadDamage cutListing;
    // A folder's listing starts at or beyond the end of the file: at that
    // position. The walk ends there.
    LoadDamage listingPastEnd;
    // A listing starts at or runs into bytes an earlier record was read from
    // (a loop, two folders sharing a listing, overlapping listings): at the
    // record it meets. That listing ends there.
    LoadDamage listingReadBefore;
    // A folder record with ten listings already entered, deeper than any
    // archive nests: at the folder record, which is skipped with its listing.
    LoadDamage folderTooDeep;

    // Opened, and not one record read that was not meant as one.
    bool ReadWhole() const
    {
        return opened && !unknownRecords && !cutListing && !listingPastEnd && !listingReadBefore && !folderTooDeep;
    }
    // Opened, but no valid record, or more records of unknown type than
    // valid ones: a file of some other kind.
    bool NotAnArchive() const { return opened && (validRecords == 0 || unknownRecords.count > validRecords); }
};
