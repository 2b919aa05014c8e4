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

bool StartWithQProcess(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

ReplaceableHandler<bool(const QString&, const QStringList&, const QString&)>& Starter()
{
    static ReplaceableHandler<bool(const QString&, const QStringList&, const QString&)> starter(StartWithQProcess);
    return starter;
}

} // namespace

ProcessStarter SetProcessStarter(ProcessStarter starter)
{
    return Starter().Replace(std::move(starter));
}

#ifdef _WIN32

bool ShellStart(const QString& file, const QString& parameters, const QString& folder, int showCommand)
{
    QWidget* owner = QApplication::activeWindow();
    HWND parent = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    auto wide = [](const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); };
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(parent, nullptr, wide(file), parameters.isEmpty() ? nullptr : wide(parameters),
                      folder.isEmpty() ? nullptr : wide(folder), showCommand));
    if (result > 32)
        return true;
    ShowMessage(QStringLiteral("Cannot start the game %1 (Windows error %2).").arg(file).arg(result));
    return false;
}

#else

bool ShellStart(const QString& file, const QString& parameters, const QString& folder, int)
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
    arguments += QProcess::splitCommand(parameters);
    if (!Starter()(QStringLiteral("wine"), arguments, workingFolder)) {
        ShowMessage(QStringLiteral("Cannot start the game %1: the program \"wine\" could not be run. "
                                   "Wine is needed to run the game on this system.")
                        .arg(file));
        return false;
    }
    return true;
}

#endif
