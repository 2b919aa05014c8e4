#pragma once
// Handing a file to the program the desktop opens it with
// (QDesktopServices), behind a replaceable function so that tests see what
// would be opened instead of starting programs.
#include <functional>

#include <QUrl>

// True when the desktop took `url`.
bool OpenWithDesktop(const QUrl& url);

// Replaces the opener (tests); an empty function restores the desktop's.
// Returns the one it replaces.
using DesktopUrlOpener = std::function<bool(const QUrl& url)>;
DesktopUrlOpener SetDesktopUrlOpener(DesktopUrlOpener opener);
