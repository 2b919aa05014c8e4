#include "LauncherSettings.h"

#include <QSettings>

namespace {
QSettings& Settings()
{
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veridane"),
                              QStringLiteral("launcher"));
    return settings;
}
} // namespace

QString AuthorEmail()
{
    return Settings().value(QStringLiteral("About/Email"), QStringLiteral("orsolin@veridane.example")).toString();
}

QString AuthorWebPage()
{
    return Settings()
        .value(QStringLiteral("About/WebPage"), QStringLiteral("www.veridane.example/orsolin/"))
        .toString();
}
