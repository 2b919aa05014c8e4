#pragma once
// The About box's changeable texts: the web address a click opens, the
// address shown, the maker's notice and the icon credit. Each is read from
// the application's settings (group "About") with a built-in default, so an
// installation can point the link elsewhere without a rebuild.
#include <QString>

struct AboutTexts {
    QString linkTarget;   // "About/LinkTarget": the web folder that holds the program's page
    QString linkText;     // "About/LinkText": the page's own address, as shown
    QString makerNotice;  // "About/MakerNotice"
    QString iconCredit;   // "About/IconCredit"
};

// The built-in values.
AboutTexts DefaultAboutTexts();

// The values in the program's settings (a plain QSettings: organisation
// "Brenwick", application "Vaultpry"), each falling back to its built-in
// value when absent.
AboutTexts LoadAboutTexts();
