#include "framework/Profile.h"

#include <QSettings>

namespace {

struct ProfileKey {
    QString company;
    QString application;
};

ProfileKey& CurrentKey()
{
    static ProfileKey key;
    return key;
}

QString KeyOf(const QString& section, const QString& entry)
{
    return section + QLatin1Char('/') + entry;
}

}  // namespace

void SetRegistryKey(const QString& company, const QString& application)
{
    CurrentKey() = ProfileKey{company, application};
}

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    const ProfileKey& key = CurrentKey();
    if (key.company.isEmpty())
        return defaultValue;
    QSettings settings(key.company, key.application);
    const QVariant value = settings.value(KeyOf(section, entry));
    // A value of another type (hand-edited file) reads as absent.
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    const ProfileKey& key = CurrentKey();
    if (key.company.isEmpty())
        return false;
    QSettings settings(key.company, key.application);
    settings.setValue(KeyOf(section, entry), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    bool ok = false;
    const int value = GetProfileString(section, entry).toInt(&ok);
    return ok ? value : defaultValue;
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}
