#pragma once
// Watches the game's process, started detached and so not a child of the
// launcher, and says when it has ended. On Linux through a process file
// descriptor (no polling); where the system has none, and on Windows, by
// looking once a second.
//
// Lives on the user-interface thread; one process at a time.
#include <QObject>

class QSocketNotifier;
class QTimer;

class GameWatch : public QObject {
    Q_OBJECT
public:
    explicit GameWatch(QObject* parent = nullptr);
    ~GameWatch() override;

    // Watches `processId` from now on, instead of any earlier process. An id
    // of 0, or of a process that has already ended, watches nothing.
    void Watch(qint64 processId);
    // The watched process still runs.
    bool Running() const { return m_processId != 0; }

signals:
    // The watched process has ended; Running() is false from here on.
    void ended();

private:
    void Stop();
    void Check();
    static bool Alive(qint64 processId);

    qint64 m_processId = 0;
    int m_processFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_timer = nullptr;
};
