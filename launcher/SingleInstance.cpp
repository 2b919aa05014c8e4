/*
 * Lets one launcher per game folder run, using a lock file to decide who is first and a local
 * socket to reach that one. Both carry the key that the constructor derives from the folder.
 * TakeFolder tries the lock first: the winner starts the server and turns each connection into
 * raiseRequested, while the loser connects once and reports false.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include "FolderHandle.h"

namespace {

QString LockFolder()
{
    // The system may offer no runtime folder; the temporary folder then holds the lock.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& gameFolder, QObject* parent) : QObject(parent), m_key(KeyFor(gameFolder))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::KeyFor(const QString& gameFolder)
{
    const std::string identity = FolderIdentityOf(QFile::encodeName(gameFolder).toStdString());
    QByteArray name = QByteArray("identity ") + QByteArray::fromStdString(identity);
    // Without an identity the path has to do. canonicalFilePath is empty for a path that does not
    // exist, and the absolute path replaces it then.
    if (identity.empty()) {
        const QFileInfo info(gameFolder);
        const QString canonical =
            info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
        // Windows names ignore case; the same folder must give the same key.
#ifdef _WIN32
        name = canonical.toLower().toUtf8();
#else
        name = canonical.toUtf8();
#endif
    }
    // Hashing gives a name of fixed length without separators, fit for both a file and a socket;
    // 32 hex digits keep 128 bits of the hash.
    return QStringLiteral("veridane-launcher-") +
           QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(32));
}

bool SingleInstance::TakeFolder()
{
    // The lock is a member because a QLockFile unlocks when destroyed; it must last as long as
    // this object.
    m_lock = std::make_unique<QLockFile>(LockFolder() + QLatin1Char('/') + m_key + QStringLiteral(".lock"));
    if (m_lock->tryLock(0)) {
        // A socket left by a killed launcher would refuse the name.
        QLocalServer::removeServer(m_key);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                // Connected before the disconnect below, which may finish at once; otherwise the
                // signal could be missed and the socket would stay until the server goes.
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                socket->disconnectFromServer();
                emit raiseRequested();
            }
        });
        m_server->listen(m_key);
        return true;
    }
    // Connecting is the whole request: the first launcher comes to the front.
    QLocalSocket socket;
    socket.connectToServer(m_key);
    // Waits at most two seconds. The outcome does not matter to the result: the lock is held
    // elsewhere, so this launcher gives way even if nobody answers.
    socket.waitForConnected(2000);
    return false;
}
