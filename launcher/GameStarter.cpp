/*
 * Starts the game as a process of its own and tells the player in a message when that fails. On
 * Windows the shell opens the file. Elsewhere the name is first looked up in the folder and then
 * handed to "wine" through the replaceable starter, so a starter installed with SetProcessStarter
 * takes no part on Windows.
 */
#include "GameStarter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include "FolderHandle.h"
#include "ReplaceableHandler.h"
#include "ShowMessage.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

bool StartWithQProcess(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       qint64* processId)
{
    return QProcess::startDetached(program, arguments, workingFolder, processId);
}

using StarterHandler = ReplaceableHandler<bool(const QString&, const QStringList&, const QString&, qint64*)>;

StarterHandler& Starter()
{
    static StarterHandler starter(StartWithQProcess);
    return starter;
}

} // namespace

ProcessStarter SetProcessStarter(ProcessStarter starter)
{
    return Starter().Replace(std::move(starter));
}

#ifdef _WIN32

bool ShellStart(const QString& file, const QString& parameters, const QString& folder, int showCommand,
                qint64* processId)
{
    QWidget* owner = QApplication::activeWindow();
    // The pointer leads into the QString's own buffer, so the three texts must stay alive and
    // unchanged until ShellExecuteExW returns.
    auto wide = [](const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); };
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Asks for the process handle, without which there is no id to report; the handle is then ours
    // to close.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    info.lpFile = wide(file);
    info.lpParameters = parameters.isEmpty() ? nullptr : wide(parameters);
    info.lpDirectory = folder.isEmpty() ? nullptr : wide(folder);
    info.nShow = showCommand;
    if (ShellExecuteExW(&info)) {
        // The shell can succeed without handing back a process, and the id is then 0.
        if (processId)
            *processId = info.hProcess ? static_cast<qint64>(GetProcessId(info.hProcess)) : 0;
        if (info.hProcess)
            CloseHandle(info.hProcess);
        return true;
    }
    ShowMessage(QStringLiteral("Cannot start the game %1 (Windows error %2).").arg(file).arg(GetLastError()));
    return false;
}

#else

bool ShellStart(const QString& file, const QString& parameters, const QString& folder, int, qint64* processId)
{
    const QString workingFolder = folder.isEmpty() ? QDir::currentPath() : folder;
    // Windows installs spell the name as they like ("SUN.EXE"); Wine does not
    // mind. With several spellings the exact one is taken.
    const std::string found =
        FolderHandle(QFile::encodeName(workingFolder).toStdString()).Find(QFile::encodeName(file).toStdString());
    if (found.empty()) {
        ShowMessage(QStringLiteral("Cannot start the game: there is no %1 in the folder %2.")
                        .arg(file, QDir::toNativeSeparators(workingFolder)));
        return false;
    }
    QStringList arguments{QFile::decodeName(QByteArray::fromStdString(found))};
    // Splits at spaces but keeps quoted parts together: -a "b c" becomes the two arguments -a and
    // b c.
    arguments += QProcess::splitCommand(parameters);
    // Starts at 0, so a starter that sets no id reports it as unknown.
    qint64 started = 0;
    if (!Starter()(QStringLiteral("wine"), arguments, workingFolder, &started)) {
        ShowMessage(QStringLiteral("Cannot start the game %1: the program \"wine\" could not be run. "
                                   "Wine is needed to run the game on this system.")
                        .arg(file));
        return false;
    }
    if (processId)
        *processId = started;
    return true;
}

#endif
