#pragma once
// The author's addresses shown by About, read from the launcher's settings
// (group "About", keys "Email" and "WebPage") with built-in defaults.
#include <QString>

QString AuthorEmail();
// Host name and path, without a scheme.
QString AuthorWebPage();
