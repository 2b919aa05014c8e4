#pragma once
// Watches the game started by GO, detached and so not a child of the
// launcher, and says when it has ended: when the process started and every
// process it started in turn have ended. The game's children count because
// a game run through a starter or through Wine lives on in processes the
// first one makes (on Linux, Wine turns "wine sun.exe" into the game's
// process and its helpers); Wine's own server, which other Windows programs
// share, does not. A child is seen when it is looked for, twice a second
// (on Linux through /proc, on Windows through a process snapshot; elsewhere
// only the first process is watched).
//
// Lives on the user-interface thread; one game at a time.
#include <set>

#include <QObject>

class QTimer;

class GameWatch : public QObject {
    Q_OBJECT
public:
    explicit GameWatch(QObject* parent = nullptr);

    // Watches `processId` and its children from now on, instead of any
    // earlier game. An id of 0, or of a process that has already ended,
    // watches nothing.
    void Watch(qint64 processId);
    // The game still runs.
    bool Running() const { return !m_processes.empty(); }
    // The processes of the game seen so far and still running.
    const std::set<qint64>& Processes() const { return m_processes; }

signals:
    // The game has ended; Running() is false from here on.
    void ended();

private:
    void Check();

    std::set<qint64> m_processes;
    QTimer* m_timer = nullptr;
};
