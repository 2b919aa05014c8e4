#include "SessionFolder.h"

#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString kFolderPrefix = QStringLiteral("vaultpry-");
const QString kLockName = QStringLiteral("session.lock");

struct Session {
    QTemporaryDir folder;
    QLockFile lock;
    explicit Session(const QString& pattern) : folder(pattern), lock(folder.filePath(kLockName))
    {
        // A lock is never stale by its age alone, only when its process is gone.
        lock.setStaleLockTime(0);
    }
    bool IsValid() const { return folder.isValid() && lock.isLocked(); }
};

std::unique_ptr<Session>& Current()
{
    // Destroyed at exit, which removes the folder after an abnormal end of
    // the event loop too. The lock goes before the folder (members end in
    // reverse order), so the folder's removal takes its lock file.
    static std::unique_ptr<Session> session;
    return session;
}

// Whether this user made `folder`. Elsewhere than on Unix the temporary
// folder is the user's own.
bool IsOwnFolder(const QFileInfo& folder)
{
#ifdef Q_OS_UNIX
    return folder.ownerId() == ::getuid();
#else
    Q_UNUSED(folder);
    return true;
#endif
}

// Whether `folder` is a session folder of an ended process.
bool IsStale(const QFileInfo& folder)
{
    const QString lockPath = QDir(folder.absoluteFilePath()).filePath(kLockName);
    if (!QFileInfo::exists(lockPath))
        return folder.lastModified().secsTo(QDateTime::currentDateTime()) >= 24 * 60 * 60;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    // tryLock removes a lock whose process has ended and takes it; a live
    // process's lock is left as it is.
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
}

}  // namespace

QString NewSessionSubfolder(const QString& prefix)
{
    std::unique_ptr<Session>& session = Current();
    if (!session || !session->IsValid()) {
        session = std::make_unique<Session>(QDir::tempPath() + QLatin1Char('/') + kFolderPrefix + QStringLiteral("XXXXXX"));
        if (session->folder.isValid())
            session->lock.tryLock(0);
    }
    if (!session->IsValid())
        return QString();
    QTemporaryDir sub(session->folder.path() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (!sub.isValid())
        return QString();
    sub.setAutoRemove(false);  // the session folder's removal takes it
    return sub.path();
}

QString SessionFolderPath()
{
    const std::unique_ptr<Session>& session = Current();
    return session && session->IsValid() ? session->folder.path() : QString();
}

void RemoveSessionFolder()
{
    Current().reset();
}

int RemoveStaleSessionFolders(const QString& temporaryFolder)
{
    const QDir base(temporaryFolder.isEmpty() ? QDir::tempPath() : temporaryFolder);
    const QString own = SessionFolderPath();
    int removed = 0;
    const QFileInfoList candidates =
        base.entryInfoList({kFolderPrefix + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : candidates) {
        if (folder.isSymLink() || !IsOwnFolder(folder) || folder.absoluteFilePath() == own)
            continue;
        if (IsStale(folder) && QDir(folder.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
