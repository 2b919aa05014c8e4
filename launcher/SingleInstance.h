#pragma once
// One launcher per game folder. The first launcher on a folder holds a lock
// file named after the folder's identity (its device and inode: the same
// folder through a bind mount, a link or another spelling of its name is
// the same), in the user's runtime folder, never in the game folder, and
// listens on a local socket of the same name; a second one finds the lock
// taken, asks the first to come to the front, and does not run. A lock left
// by a launcher that was killed is taken over.
//
// Lives on the user-interface thread as long as the window it guards.
#include <memory>

#include <QObject>
#include <QString>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Guards `gameFolder`, as the folder is when this is made.
    explicit SingleInstance(const QString& gameFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder: true for the first launcher, which then listens for
    // others. False when another launcher holds it; that one has been asked
    // to come to the front (it may be too busy to answer at once).
    bool TakeFolder();

    const QString& key() const { return m_key; }
    // The name of the lock and the socket for `gameFolder`: from its
    // identity, or from its path when it has none (it does not exist).
    static QString KeyFor(const QString& gameFolder);

signals:
    // A second launcher on the same folder asked this one to show itself.
    void raiseRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
