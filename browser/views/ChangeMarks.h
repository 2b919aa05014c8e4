#pragma once
// What the views show of an item of the archive's changes (ChangeSet.h):
// its path, whether it shows at all, and its mark with the note that says
// what changed ("Added from /home/me/x.ini", "Replaced by ...", "Renamed
// from OLD", "Moved from \A\B"). Each call costs the item's depth.
#include <string>

#include <QString>

#include "RowMark.h"

class ChangeSet;
struct ChangeNode;

namespace change_marks {

// The item's path in the changes, UTF-8: "\DATA\MAPS\A.INI", "\" for the
// top-level listing.
std::string PathOf(const ChangeNode& node);
// The item and every folder above it are live: the new archive holds it.
bool IsShown(const ChangeNode& node);
// The item the archive held at `archivePath` (UTF-8, "\DATA\MAPS", names as
// the archive has them), where it is now: renamed too, though not moved; else
// the item at that path in the changes (ChangeSet::Find). For the views' first
// fill after a change, whose place was the archive's.
const ChangeNode* FindArchiveItem(const ChangeSet& changes, const std::string& archivePath);

struct Mark {
    RowMark mark = RowMark::None;
    QString note;
};
// None for an item as the archive holds it (or the top-level listing);
// Added for an item a change made; Changed for one replaced, renamed or moved.
Mark MarkOf(const ChangeNode& node);

}  // namespace change_marks
