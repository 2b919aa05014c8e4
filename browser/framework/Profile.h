#pragma once
// The application's profile: small text values kept between runs in the
// current user's settings, grouped in sections. Backed by QSettings: after
// SetRegistryKey("Brenwick") the values of application "Vaultpry" live in
// Brenwick/Vaultpry.conf in the user's configuration folder on Linux (the
// registry key HKEY_CURRENT_USER\Software\Brenwick\Vaultpry on Windows).
//
// Everything runs on the user-interface thread. Each call opens and closes
// the settings store, so a value written is on disk when the call returns.
#include <QString>

// Names the company key under which the application's values are kept.
// Until it has been called there is no profile: reads give their default and
// writes fail.
void SetRegistryKey(const QString& company, const QString& application = QStringLiteral("Vaultpry"));

// The value `entry` of `section`, or `defaultValue` when it is absent,
// unreadable or no key has been named.
QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = QString());

// Stores `value` as `entry` of `section`; false when it could not be written.
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);

// The value `entry` of `section` as a whole number, or `defaultValue` when it
// is absent or not a number.
int GetProfileInt(const QString& section, const QString& entry, int defaultValue);

// Stores the number `value` as `entry` of `section`; false when it could not
// be written.
bool WriteProfileInt(const QString& section, const QString& entry, int value);
