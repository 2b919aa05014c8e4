#pragma once
// Handing a file to the program the desktop opens it with (xdg-open on
// Linux, whose failure is said in a message when it ends; QDesktopServices
// elsewhere), behind a replaceable function so that tests see what would be
// opened instead of starting programs.
#include <functional>

#include <QUrl>

// True when the desktop took `url`, or xdg-open started on it (a failure
// of xdg-open is shown as "Could not open PATH: REASON" when it ends).
bool OpenWithDesktop(const QUrl& url);

// Replaces the opener (tests); an empty function restores the desktop's.
// Returns the one it replaces.
using DesktopUrlOpener = std::function<bool(const QUrl& url)>;
DesktopUrlOpener SetDesktopUrlOpener(DesktopUrlOpener opener);
