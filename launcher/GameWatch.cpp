#include "GameWatch.h"

#include <cerrno>
#include <map>
#include <string>

#include <QTimer>

#ifdef _WIN32
#include <windows.h>

#include <tlhelp32.h>
#else
#include <signal.h>

#include <QDir>
#include <QFile>
#endif

namespace {

struct ProcessInfo {
    qint64 parent = 0;
    bool counts = true;  // a running process that is part of the game
};

#ifdef _WIN32

bool Alive(qint64 processId)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::map<qint64, ProcessInfo> ListProcesses()
{
    std::map<qint64, ProcessInfo> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (bool more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes[entry.th32ProcessID] = {static_cast<qint64>(entry.th32ParentProcessID), true};
    CloseHandle(snapshot);
    return processes;
}

#else

bool Alive(qint64 processId)
{
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

// Every process in /proc with its parent; an ended process not yet reaped
// (state Z) and Wine's shared server do not count. Empty without /proc.
std::map<qint64, ProcessInfo> ListProcesses()
{
    std::map<qint64, ProcessInfo> processes;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 processId = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and
        // parentheses, so the fields after it are found from the last ')'.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 2)
            continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        processes[processId] = {fields[1].toLongLong(), fields[0] != "Z" && name != "wineserver"};
    }
    return processes;
}

#endif

}  // namespace

GameWatch::GameWatch(QObject* parent) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &GameWatch::Check);
}

void GameWatch::Watch(qint64 processId)
{
    m_processes.clear();
    m_timer->stop();
    if (processId <= 0 || !Alive(processId))
        return;
    m_processes.insert(processId);
    m_timer->start();
    Check();
}

void GameWatch::Check()
{
    if (m_processes.empty())
        return;
    const std::map<qint64, ProcessInfo> all = ListProcesses();
    std::set<qint64> running;
    if (all.empty()) {
        // Nothing to list the processes with: the ones known, by their ids.
        for (const qint64 processId : m_processes)
            if (Alive(processId))
                running.insert(processId);
    } else {
        for (const qint64 processId : m_processes) {
            const auto found = all.find(processId);
            if (found != all.end() && found->second.counts)
                running.insert(processId);
        }
        // The children of the game's processes, and theirs, as far as they
        // run now. A process whose parent has ended is kept from when it was
        // first seen.
        for (bool grown = true; grown;) {
            grown = false;
            for (const auto& [processId, info] : all)
                if (info.counts && running.count(info.parent) && running.insert(processId).second)
                    grown = true;
        }
    }
    m_processes = std::move(running);
    if (m_processes.empty()) {
        m_timer->stop();
        emit ended();
    }
}
