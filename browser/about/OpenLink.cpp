/*
 * Opens a web address and turns a failure code into text for the user. OpenLink passes the target
 * to whichever opener is installed, OpenLinkWithDesktop unless SetLinkOpener has replaced it. That
 * default opener checks the address first, then uses the shell with a registry fallback on
 * Windows, or Qt's desktop services elsewhere. Every route answers with one integer, which callers
 * compare with 32 and can hand to ShowOpenError.
 */
#include "OpenLink.h"

#include <QDesktopServices>
#include <QUrl>

#include "ReplaceableHandler.h"
#include "framework/Message.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// A function-local static, built on the first call, so it is ready even if another file's static
// initialiser opens a link. OpenLink and SetLinkOpener share this one object.
ReplaceableHandler<int(const QString&, int)>& Opener()
{
    static ReplaceableHandler<int(const QString&, int)> opener(OpenLinkWithDesktop);
    return opener;
}

#ifdef _WIN32
// The default value of HKEY_CLASSES_ROOT\subkey, at most 260 bytes.
LONG QueryKeyDefault(HKEY root, const std::string& subkey, std::string& value)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(root, subkey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS)
        return result;
    char buffer[MAX_PATH] = {};
    LONG size = sizeof buffer;
    result = RegQueryValueA(key, nullptr, buffer, &size);
    // Closed before the result is tested, so the key is released on both paths. `value` is written
    // only on success.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return result;
    value = buffer;
    return ERROR_SUCCESS;
}

// Tries the shell first, then looks up the command registered for .htm in two steps: the
// extension's default value names a file type, and that type's key holds the command. With the
// type "htmlfile", the second key is "htmlfile\shell\open\command". If either lookup fails or no
// command can be built, the shell's own error code is returned, so the user is told about the
// first failure.
int OpenWithShell(const QString& target, int showCommand)
{
    const std::string address = target.toLocal8Bit().toStdString();
    const int shellResult = static_cast<int>(reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, showCommand)));
    if (shellResult > 32)
        return shellResult;

    // The shell could not open it: run the program registered for HTML files.
    std::string fileType;
    if (QueryKeyDefault(HKEY_CLASSES_ROOT, ".htm", fileType) != ERROR_SUCCESS)
        return shellResult;
    std::string registered;
    if (QueryKeyDefault(HKEY_CLASSES_ROOT, fileType + "\\shell\\open\\command", registered) != ERROR_SUCCESS)
        return shellResult;
    const std::string command = BuildHtmlOpenCommand(registered, address);
    if (command.empty())
        return shellResult;
    return static_cast<int>(WinExec(command.c_str(), static_cast<UINT>(showCommand)));
}
#endif

}  // namespace

bool IsWebAddress(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    // The host test turns away relative text such as "page.htm", which can parse as a valid URL
    // but has no host.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int OpenLink(const QString& target, int showCommand)
{
    return Opener()(target, showCommand);
}

LinkOpener SetLinkOpener(LinkOpener opener)
{
    return Opener().Replace(std::move(opener));
}

int OpenLinkWithDesktop(const QString& target, int showCommand)
{
    // The check comes before either platform's branch. A refusal returns 31, which is not above
    // 32, so the caller treats it like any other failed open.
    if (!IsWebAddress(target))
        return kNoAssociation;
#ifdef _WIN32
    return OpenWithShell(target, showCommand);
#else
    (void)showCommand;
    // The desktop reports only success or failure; a failure here means no
    // program would take the address.
    return QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode)) ? kOpenSucceeded : kNoAssociation;
#endif
}

std::string BuildHtmlOpenCommand(const std::string& registeredCommand, const std::string& target,
                                 std::size_t capacity)
{
    std::string command = registeredCommand;
    // The quoted form is searched first so that the cut also takes the opening quote; finding only
    // the bare %1 would leave a stray quote in front of the target.
    std::size_t placeholder = command.find("\"%1\"");
    if (placeholder == std::string::npos)
        placeholder = command.find("%1");
    // Erases from the placeholder to the end, so arguments after it are dropped too: `view.exe
    // "%1" -x` becomes `view.exe ` before the space and target are added.
    if (placeholder != std::string::npos)
        command.erase(placeholder);
    command += ' ';
    command += target;
    // The extra 1 is the terminator: with capacity 520, a command of 519 characters is returned
    // and one of 520 gives an empty string.
    if (command.size() + 1 > capacity)
        return {};
    return command;
}

QString OpenErrorText(int code)
{
    QString reason;
    switch (code) {
    case 0: reason = QStringLiteral("The operating system is out\nof memory or resources."); break;
    case 2: reason = QStringLiteral("The specified file was not found."); break;
    case 3: reason = QStringLiteral("The specified path was not found."); break;
    case 5: reason = QStringLiteral("The operating system denied\naccess to the specified file."); break;
    case 8: reason = QStringLiteral("There was not enough memory to complete the operation."); break;
    case 11: reason = QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."); break;
    case 26: reason = QStringLiteral("A sharing violation occurred. "); break;
    case 27: reason = QStringLiteral("The filename association is\nincomplete or invalid."); break;
    case 28:
        reason = QStringLiteral("The DDE transaction could not\nbe completed because the request timed out.");
        break;
    case 29: reason = QStringLiteral("The DDE transaction failed."); break;
    case 30:
        reason = QStringLiteral(
            "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.");
        break;
    case 31: reason = QStringLiteral("There is no application associated\nwith the given filename extension."); break;
    case 32: reason = QStringLiteral("The specified dynamic-link library was not found."); break;
    // Codes without a text of their own keep their number in the message, so 7 reads "Unknown
    // Error (7) occurred."
    default: reason = QStringLiteral("Unknown Error (%1) occurred.").arg(code); break;
    }
    return QStringLiteral("Unable to open hyperlink:\n\n") + reason;
}

void ShowOpenError(int code)
{
    AfxMessageBox(OpenErrorText(code).toStdString(), MessageIcon::Exclamation);
}
