/*
 * Supplies the About box's texts, each read from its own settings key with a built-in default
 * behind it.
 */
#include "AboutSettings.h"

#include <QSettings>

AboutTexts DefaultAboutTexts()
{
    AboutTexts texts;
    texts.linkTarget = QStringLiteral("https://www.brenwick.example/vaultpry/");
    texts.linkText = QStringLiteral("https://www.brenwick.example/vaultpry/index.html");
    texts.makerNotice = QStringLiteral("Copyright (C) 1998 Brenwick");
    texts.iconCredit = QStringLiteral("Toolbar pictures and icon drawn by Brenwick");
    return texts;
}

AboutTexts LoadAboutTexts()
{
    const AboutTexts defaults = DefaultAboutTexts();
    // Uses the organization and application names set on QCoreApplication, so these must be in
    // place before the call.
    QSettings settings;
    settings.beginGroup(QStringLiteral("About"));
    AboutTexts texts;
    // The default applies only when the key is absent; a stored empty string is returned as it is.
    texts.linkTarget = settings.value(QStringLiteral("LinkTarget"), defaults.linkTarget).toString();
    texts.linkText = settings.value(QStringLiteral("LinkText"), defaults.linkText).toString();
    texts.makerNotice = settings.value(QStringLiteral("MakerNotice"), defaults.makerNotice).toString();
    texts.iconCredit = settings.value(QStringLiteral("IconCredit"), defaults.iconCredit).toString();
    return texts;
}
