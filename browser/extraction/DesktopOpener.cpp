#include "DesktopOpener.h"

#include <QDesktopServices>

namespace {

DesktopUrlOpener& Installed()
{
    static DesktopUrlOpener opener;
    return opener;
}

}  // namespace

bool OpenWithDesktop(const QUrl& url)
{
    const DesktopUrlOpener& opener = Installed();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

DesktopUrlOpener SetDesktopUrlOpener(DesktopUrlOpener opener)
{
    DesktopUrlOpener previous = std::move(Installed());
    Installed() = std::move(opener);
    return previous;
}
