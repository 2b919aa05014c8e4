#pragma once
// The application's profile: small text values kept between runs in the
// current user's settings, grouped in sections. Backed by a plain QSettings,
// so the values live under the QCoreApplication's organisation and
// application names: after CWinApp::SetRegistryKey("Brenwick") in program
// "Vaultpry", in Brenwick/Vaultpry.conf in the user's configuration folder on
// Linux (the registry key HKEY_CURRENT_USER\Software\Brenwick\Vaultpry on
// Windows). While the organisation name is empty there is no profile: reads
// give their default and writes fail.
//
// Everything runs on the user-interface thread. Each call opens and closes
// the settings store, so a value written is on disk when the call returns.
#include <QString>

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
