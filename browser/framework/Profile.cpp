/*
 * Reads and writes small settings as text under "section/entry" keys, with a new QSettings object
 * for each call. Whole numbers go through the string functions, so they share the same storage
 * form and the same check for an organisation name.
 */
#include "Profile.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

QString KeyOf(const QString& section, const QString& entry)
{
    return section + QLatin1Char('/') + entry;
}

// Until the application has named its company there is no profile.
bool HaveProfile()
{
    return !QCoreApplication::organizationName().isEmpty();
}

}  // namespace

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    if (!HaveProfile())
        return defaultValue;
    QSettings settings;
    const QVariant value = settings.value(KeyOf(section, entry));
    // A value of another type (hand-edited file) reads as absent.
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    if (!HaveProfile())
        return false;
    QSettings settings;
    settings.setValue(KeyOf(section, entry), value);
    // setValue only changes the value in memory; sync writes it out, so that status can report a
    // failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    bool ok = false;
    // An absent entry arrives as an empty string, which toInt rejects just as it does "12px", so
    // both give the default.
    const int value = GetProfileString(section, entry).toInt(&ok);
    return ok ? value : defaultValue;
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}
