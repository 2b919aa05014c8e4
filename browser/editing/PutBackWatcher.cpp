#include "PutBackWatcher.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "ArchiveText.h"
#include "ChangeMarks.h"
#include "SessionFolder.h"
#include "VaultpryDoc.h"
#include "framework/Message.h"

namespace {

// The SHA-256 of the file's bytes; empty when it cannot be read now (a
// program may be between its writes, or have taken it away).
QByteArray HashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// The live file below `folder` whose data are `entry`'s.
const ChangeNode* LiveFileOf(const ChangeNode& folder, const CArchiveEntry* entry)
{
    for (const ChangeNode* file : folder.files) {
        if (file->live && file->data.entry == entry)
            return file;
    }
    for (const ChangeNode* sub : folder.folders) {
        if (!sub->live)
            continue;
        if (const ChangeNode* found = LiveFileOf(*sub, entry))
            return found;
    }
    return nullptr;
}

std::string LastComponent(const std::string& path)
{
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

PutBackWatcher::PutBackWatcher(CVaultpryDoc& document, PutBack putBack, QWidget* window)
    : QObject(window), m_putBack(std::move(putBack)), m_window(window), m_subscription(&document, this)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &PutBackWatcher::Settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PutBackWatcher::OnPathChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PutBackWatcher::OnPathChanged);
    if (m_window)
        m_window->installEventFilter(this);
}

PutBackWatcher::~PutBackWatcher() = default;

std::string PutBackWatcher::QuestionText(const std::string& archivePath)
{
    return LastComponent(archivePath) + " was changed in its program. Put it back into the archive?";
}

std::string PutBackWatcher::ArchivePathOf(const CVaultpryDoc& document, const CArchiveEntry& entry)
{
    const CArchiveFile* archive = document.m_pArchive.get();
    if (!archive)
        return std::string();
    const auto& entries = archive->GetEntries();
    if (std::none_of(entries.begin(), entries.end(), [&entry](const CArchiveEntry& own) { return &own == &entry; }))
        return std::string();
    if (const ChangeSet* changes = document.GetChanges()) {
        const ChangeNode* file = LiveFileOf(changes->Top(), &entry);
        return file ? change_marks::PathOf(*file) : std::string();
    }
    return ArchiveTextToQString(entry.GetPath() + "\\" + entry.GetName()).toStdString();
}

void PutBackWatcher::Watch(const QString& file, const std::string& archivePath)
{
    if (Watched* old = Find(file)) {
        StopWatching(*old);
        m_watched.erase(m_watched.begin() + (old - m_watched.data()));
    }
    Watched watched;
    watched.file = QFileInfo(file).absoluteFilePath();
    watched.folder = QFileInfo(watched.file).absolutePath();
    watched.archivePath = archivePath;
    watched.known = HashOf(watched.file);
    watched.now = watched.known;
    m_watcher.addPath(watched.file);
    m_watcher.addPath(watched.folder);
    m_watched.push_back(std::move(watched));
}

PutBackWatcher::Watched* PutBackWatcher::Find(const QString& file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    auto it = std::find_if(m_watched.begin(), m_watched.end(),
                           [&absolute](const Watched& watched) { return watched.file == absolute; });
    return it == m_watched.end() ? nullptr : &*it;
}

void PutBackWatcher::StopWatching(const Watched& watched)
{
    m_watcher.removePath(watched.file);
    const bool folderShared = std::count_if(m_watched.begin(), m_watched.end(), [&watched](const Watched& other) {
                                  return other.folder == watched.folder;
                              }) > 1;
    if (!folderShared)
        m_watcher.removePath(watched.folder);
}

void PutBackWatcher::OnPathChanged(const QString& path)
{
    bool any = false;
    for (Watched& watched : m_watched) {
        if (watched.file != path && watched.folder != path)
            continue;
        watched.dirty = true;
        any = true;
        // A file renamed over the old one is a new file: its watch went with
        // the old one.
        if (!m_watcher.files().contains(watched.file) && QFileInfo::exists(watched.file))
            m_watcher.addPath(watched.file);
    }
    if (any)
        m_settle.start();  // restarted by every write: the program's save counts once
}

void PutBackWatcher::Settle()
{
    for (std::size_t i = 0; i < m_watched.size();) {
        Watched& watched = m_watched[i];
        if (!watched.dirty) {
            ++i;
            continue;
        }
        watched.dirty = false;
        if (!QFileInfo::exists(watched.file)) {
            // Its program deleted it: nothing is left to put back.
            StopWatching(watched);
            m_watched.erase(m_watched.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const QByteArray hash = HashOf(watched.file);
        if (!hash.isEmpty()) {
            watched.now = hash;
            watched.changed = hash != watched.known;
        }
        ++i;
    }
    OfferPutBack();
}

void PutBackWatcher::OfferPutBack()
{
    if (m_asking || QApplication::activeModalWidget() || (waits && waits()))
        return;
    for (;;) {
        auto it =
            std::find_if(m_watched.begin(), m_watched.end(), [](const Watched& watched) { return watched.changed; });
        if (it == m_watched.end())
            return;
        it->changed = false;
        const QString file = it->file;
        const std::string archivePath = it->archivePath;
        const QByteArray askedAbout = it->now;
        const std::uint64_t generation = m_generation;

        m_asking = true;
        const bool yes = AfxQuestion(QuestionText(archivePath));
        m_asking = false;
        // The archive went while the question was up: its files are no
        // longer the ones shown.
        Watched* watched = Find(file);
        if (generation != m_generation || !watched)
            continue;
        watched->known = askedAbout;
        // Whatever its program wrote while the question was up is looked
        // at again, against the bytes just answered for.
        watched->dirty = true;
        m_settle.start();
        if (!yes || !m_putBack)
            continue;
        const QString folder = NewSessionSubfolder(QStringLiteral("put-back"));
        const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
        QFile source(file);
        if (folder.isEmpty() || !source.copy(copy)) {
            AfxMessageBox("Could not copy " + file.toStdString() + " to " +
                              (folder.isEmpty() ? QDir::tempPath() : folder).toStdString() + ": " +
                              source.errorString().toStdString(),
                          MessageIcon::Exclamation);
            continue;
        }
        m_putBack(archivePath, copy.toStdString());
    }
}

void PutBackWatcher::ArchiveReplaced(CArchiveFile*)
{
    ++m_generation;
    m_settle.stop();
    for (const Watched& watched : m_watched) {
        m_watcher.removePath(watched.file);
        m_watcher.removePath(watched.folder);
    }
    m_watched.clear();
}

bool PutBackWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // The window comes back to the front, a modal window has closed: the
    // changes that waited are asked about once the activation is over.
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &PutBackWatcher::OfferPutBack);
    return QObject::eventFilter(watched, event);
}
