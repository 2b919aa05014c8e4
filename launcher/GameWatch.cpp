#include "GameWatch.h"

#include <cerrno>

#include <QSocketNotifier>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

GameWatch::GameWatch(QObject* parent) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &GameWatch::Check);
}

GameWatch::~GameWatch()
{
    Stop();
}

void GameWatch::Stop()
{
    m_processId = 0;
    m_timer->stop();
    delete m_notifier;
    m_notifier = nullptr;
#ifndef _WIN32
    if (m_processFd >= 0)
        ::close(m_processFd);
#endif
    m_processFd = -1;
}

void GameWatch::Watch(qint64 processId)
{
    Stop();
    if (processId <= 0 || !Alive(processId))
        return;
    m_processId = processId;
#if !defined(_WIN32) && defined(SYS_pidfd_open)
    // The descriptor turns readable when the process ends, whoever its
    // parent is; it also stays with this process should the id be reused.
    m_processFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
    if (m_processFd >= 0) {
        m_notifier = new QSocketNotifier(m_processFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            Stop();
            emit ended();
        });
        return;
    }
#endif
    m_timer->start();
}

void GameWatch::Check()
{
    if (m_processId && !Alive(m_processId)) {
        Stop();
        emit ended();
    }
}

bool GameWatch::Alive(qint64 processId)
{
#ifdef _WIN32
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
#endif
}
