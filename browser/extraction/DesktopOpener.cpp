#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include "framework/Message.h"

namespace {

DesktopUrlOpener& Installed()
{
    static DesktopUrlOpener opener;
    return opener;
}

// What xdg-open said of its failure: its last line on standard error, or
// its status when it said nothing.
QString XdgOpenReason(QProcess& process, int status)
{
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        return lines.last().trimmed();
    return QStringLiteral("xdg-open ended with status %1").arg(status);
}

// Hands a local file to xdg-open and watches how it ends, so that a file
// no program takes is said instead of passing in silence (the desktop
// services report only that xdg-open started). The process is left to run
// when Vaultpry ends first: the program it starts may still be reading.
bool OpenThroughXdgOpen(const QString& program, const QString& path)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({path});
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, path](int status, QProcess::ExitStatus how) {
        if (how != QProcess::NormalExit || status != 0)
            AfxMessageBox("Could not open " + path.toStdString() + ": " + XdgOpenReason(*process, status).toStdString());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        AfxMessageBox("Could not open " + path.toStdString() + ": " + process->errorString().toStdString());
        process->deleteLater();
    });
    process->start();
    return true;
}

bool OpenThroughDesktop(const QUrl& url)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (url.isLocalFile() && !xdgOpen.isEmpty())
        return OpenThroughXdgOpen(xdgOpen, url.toLocalFile());
#endif
    return QDesktopServices::openUrl(url);
}

}  // namespace

bool OpenWithDesktop(const QUrl& url)
{
    const DesktopUrlOpener& opener = Installed();
    return opener ? opener(url) : OpenThroughDesktop(url);
}

DesktopUrlOpener SetDesktopUrlOpener(DesktopUrlOpener opener)
{
    DesktopUrlOpener previous = std::move(Installed());
    Installed() = std::move(opener);
    return previous;
}
