#pragma once
// The launcher window's test fixture: a shown window over a game folder of
// its own with its messages recorded, the game's start recorded instead of
// made, and a stand-in for the running game.
#include <csignal>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include "GameStarter.h"
#include "LauncherTestSupport.h"
#include "TForm1.h"

// The files of the game folder apart from the title picture.
inline FolderFiles GameFiles(const GameFolder& folder)
{
    FolderFiles files = folder.Files();
    files.erase("vdtitle.jpg");
    return files;
}

inline bool IsOn(const GameFolder& folder)
{
    const FolderFiles files = GameFiles(folder);
    return files.count("oldtheme.ini") && files.at("Theme.ini") == "mod theme" && files.count("oldart.ini");
}

// Records the processes the window starts instead of starting them.
class StartLog {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    // `processId` is what the start reports as the game's process.
    explicit StartLog(bool succeed = true, qint64 processId = 0)
    {
        m_previous = SetProcessStarter([this, succeed, processId](const QString& program, const QStringList& arguments,
                                                                  const QString& folder, qint64* started) {
            starts.push_back({program, arguments, folder});
            *started = processId;
            return succeed;
        });
    }
    ~StartLog() { SetProcessStarter(std::move(m_previous)); }
    std::vector<Start> starts;

private:
    ProcessStarter m_previous;
};

class LauncherWindow : public testing::Test {
protected:
    void SetUp() override
    {
        folder.Write(OffState());
        folder.Write("vdtitle.jpg", MakeJpeg(640, 400));
    }

    // A shown window over `folder`; the messages of its creation are in `log`.
    std::unique_ptr<TForm1> OpenWindow()
    {
        auto form = std::make_unique<TForm1>(QString::fromStdString(folder.path()));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    GameFolder folder;
    MessageLog log;
};

// A stand-in for the game: a process of its own, not a child of the test,
// that runs until the test ends it; with a child of its own, as a game run
// through a starter or Wine has, that outlives it when it is ended first.
class FakeGame {
public:
    explicit FakeGame(bool withChild = false)
    {
        if (withChild)
            QProcess::startDetached(QStringLiteral("sh"),
                                    {QStringLiteral("-c"), QStringLiteral("sleep 60 & exec sleep 61")}, QString(),
                                    &m_pid);
        else
            QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &m_pid);
        if (withChild) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return (m_child = FindChild()) != 0; }));
        }
    }
    ~FakeGame()
    {
        End();
        EndChild();
    }
    qint64 pid() const { return m_pid; }
    qint64 child() const { return m_child; }
    void End() { Kill(m_pid); }
    void EndChild() { Kill(m_child); }

private:
    static void Kill(qint64& processId)
    {
        if (processId > 0)
            ::kill(static_cast<pid_t>(processId), SIGKILL);
        processId = 0;
    }
    // The process whose parent is the game's, from /proc.
    qint64 FindChild() const
    {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toLongLong() == m_pid)
                return entry.toLongLong();
        }
        return 0;
    }

    qint64 m_pid = 0;
    qint64 m_child = 0;
};
