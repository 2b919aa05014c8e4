#pragma once
// Opening the About box's web address in the user's browser, and explaining
// a failure. Results follow the shell's convention: a value greater than 32
// is success; 32 or less names the failure (see OpenErrorText).
//
// Only web addresses (http, https) are ever opened. The target comes from the
// settings file, so anything else is refused with the "no application
// associated" result rather than handed to the desktop, where a file path or
// another scheme could start a local program.
#include <functional>
#include <string>

#include <QString>

constexpr int kShowNormal = 5;           // the show command a click passes
constexpr int kOpenSucceeded = 33;       // what a successful open returns here
constexpr int kNoAssociation = 31;       // no program for this kind of target

// True for an absolute http or https address with a host.
bool IsWebAddress(const QString& target);

// Opens `target` through the installed opener (the desktop's by default).
int OpenLink(const QString& target, int showCommand);

// Replaces the opener (tests); an empty function restores the desktop's.
// Returns the opener it replaces.
using LinkOpener = std::function<int(const QString& target, int showCommand)>;
LinkOpener SetLinkOpener(LinkOpener opener);

// The desktop's opener: refuses what is not a web address, then asks the
// desktop's URL handler (on Windows: the shell, then the program registered
// for HTML files).
int OpenLinkWithDesktop(const QString& target, int showCommand);

// The command line that runs the registered HTML program on `target`: the
// registered command cut before its quoted placeholder "\"%1\"", or else
// before a bare "%1", or whole when it has none; then a space and the
// target. Empty when the result would not fit in `capacity` characters
// including the terminator.
std::string BuildHtmlOpenCommand(const std::string& registeredCommand, const std::string& target,
                                 std::size_t capacity = 520);

// "Unable to open hyperlink:\n\n" followed by the text for `code`.
QString OpenErrorText(int code);

// Shows OpenErrorText(code) through AfxMessageBox with the exclamation icon.
void ShowOpenError(int code);
