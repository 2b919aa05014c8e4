#pragma once
// The launcher's record of what it did in one game folder, kept in the
// launcher's own data folder (never in the game folder, where the launcher
// only renames) in one small JSON file per game folder, named after the
// folder's identity (FolderHandle::Identity), so the same folder reached by
// another path or after a rename finds its record, and a folder put in its
// place does not.
//
// For each group switched on: what Enable put in place and what it moved
// away, each as name, size, modification time and a SHA-256 of the
// contents. And the plan being carried out, written before its first rename
// and marked done after its last, so a start after a kill knows what was
// under way (SwitchJournal.h).
//
// A record file is written whole or not at all (a new file renamed over the
// old one). Costs reading or writing a file of a few kilobytes.
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "SwitchPlan.h"

class FolderHandle;

// One file as it was when recorded.
struct FileStamp {
    std::string name;
    std::int64_t size = -1;
    std::int64_t modified = 0;  // nanoseconds since 1970
    std::string hash;           // SHA-256 of the contents, in hex

    // The same contents: size and hash agree (the time may differ when a
    // file was written again with the same bytes).
    bool SameContents(const FileStamp& other) const { return size == other.size && hash == other.hash; }
};

// Stamps the file `name` of `folder`. Returns 0 or an errno.
int StampFile(const FolderHandle& folder, const std::string& name, FileStamp& stamp);

// One group switched on.
struct GroupRecord {
    std::string gameFile;      // "rules.ini"
    std::string modification;  // where Veridane's file came from: "vdhsrules.ini"
    FileStamp placed;          // Veridane's file, put in place as the game file
    bool hadGameFile = true;   // false: the game had no such file
    FileStamp movedAway;       // the game's own file, under its backup name
};

// One group of a plan: its renames and, switching on, what the group's
// record becomes once they are all made (switching off, the record goes).
struct RecordedGroup {
    std::string gameFile;
    std::vector<Rename> renames;
    GroupRecord after;
};

struct RecordedPlan {
    bool switchOn = true;
    bool done = true;
    std::vector<RecordedGroup> groups;
};

struct SwitchRecord {
    std::string folder;  // the folder's path when last written, for people
    std::vector<GroupRecord> groups;
    RecordedPlan plan;

    // The record of the group of `gameFile`, nullptr when there is none.
    const GroupRecord* Find(const std::string& gameFile) const;
    // The group's renames are all made: its record becomes the plan's.
    void Settle(const RecordedGroup& group, bool switchOn);
};

// Where the records live: the launcher's data folder ("switches" in the
// application's data location) unless `folder` was set; tests set their own.
QString SwitchRecordFolder();
void SetSwitchRecordFolder(const QString& folder);

// The file of the record of the folder whose identity is `identity`.
QString SwitchRecordPath(const std::string& identity);

// Reads and writes the record of the folder whose identity is `identity`.
// Load gives an empty record when there is none yet; both return false with
// the reason in `error` when the file cannot be read, parsed or written.
bool LoadSwitchRecord(const std::string& identity, SwitchRecord& record, std::string& error);
bool SaveSwitchRecord(const std::string& identity, const SwitchRecord& record, std::string& error);
