#pragma once
// Put-back: the files Open wrote for their programs are watched, and when a
// program saves one, the user is asked "NAME was changed in its program.
// Put it back into the archive?". Yes copies the file as it is now into a
// fresh sub-folder of the session folder and has `putBack` replace the
// archive's file with that copy (one step of the editor); the copy, not the
// file the program keeps working on, is what the change holds, so a later
// save changes nothing already put back and asks again. No: not asked again
// until the file changes again.
//
// A program saves in several writes, or writes a new file and renames it
// over the old one: the file and its folder are watched (QFileSystemWatcher),
// and a change counts once the file has been quiet for kSettleMilliseconds.
// Only bytes that really differ from those known (written by Open, or last
// asked about; a SHA-256 of them) count. A file its program deleted is
// dropped from the watch without a word.
//
// One question at a time, never while a modal window is up nor while
// `waits` says the changes may not change now (a save or an extraction
// runs): a change then waits for OfferPutBack, which the watcher also runs
// when the window it serves becomes active again (the modal window closed);
// the owner of `waits` calls it when the wait is over. A new archive
// (ArchiveReplaced) ends every watch: nothing is asked for the archive left.
//
// Lifetime: a child of the window; the document must outlive it. Interface
// thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "ArchiveObserver.h"

class CArchiveEntry;
class QWidget;

class PutBackWatcher : public QObject, public IArchiveObserver {
    Q_OBJECT
public:
    // Replaces the archive's file `archivePath` ("\ROOT\SUB\NAME", UTF-8)
    // with the file `source` on disk (UTF-8); false when it was not made
    // (it said why).
    using PutBack = std::function<bool(const std::string& archivePath, const std::string& source)>;

    static constexpr int kSettleMilliseconds = 300;

    PutBackWatcher(CVaultpryDoc& document, PutBack putBack, QWidget* window);
    ~PutBackWatcher() override;

    // Watches `file`, which Open has just written from the archive's file
    // `archivePath`: its bytes now are the ones known.
    void Watch(const QString& file, const std::string& archivePath);
    // While it answers true, nothing is asked: a Yes could not be put back
    // then, and the change would be lost. Optional.
    std::function<bool()> waits;

    // The files watched.
    std::size_t WatchedCount() const { return m_watched.size(); }
    // A change was told and is being waited out.
    bool IsSettling() const { return m_settle.isActive(); }

    // Asks about each changed file in turn, unless a question is being
    // asked or a modal window is up.
    void OfferPutBack();

    void ArchiveReplaced(CArchiveFile* archive) override;

    // "NAME was changed in its program. Put it back into the archive?"
    static std::string QuestionText(const std::string& archivePath);
    // Where the file of `entry` of `document`'s archive is now: in its
    // changes, the live file whose data are still the entry's (renamed or
    // moved since, maybe), else the entry's own path; UTF-8. Empty when the
    // entry is not the archive's, or its file is deleted or replaced.
    static std::string ArchivePathOf(const CVaultpryDoc& document, const CArchiveEntry& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QString file;             // on disk
        QString folder;           // the folder holding it, also watched
        std::string archivePath;  // where it came from
        QByteArray known;         // the hash of the bytes known
        QByteArray now;           // the hash of its bytes when last looked at
        bool dirty = false;       // the watcher said it may have changed
        bool changed = false;     // its bytes differ from the known ones: to be asked
    };

    void OnPathChanged(const QString& path);
    void Settle();
    void StopWatching(const Watched& watched);
    Watched* Find(const QString& file);

    PutBack m_putBack;
    QWidget* m_window;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::vector<Watched> m_watched;
    bool m_asking = false;
    std::uint64_t m_generation = 0;  // counts the archives: a question outlived by its archive is dropped
    ArchiveSubscription m_subscription;
};
