#include "DropMenu.h"

#include <memory>
#include <utility>

#include <QAction>
#include <QMenu>

#include "ReplaceableHandler.h"

namespace {

DropChoice ShowDropMenu(const DropOffer& offer)
{
    const std::unique_ptr<QMenu> menu(CreateDropMenu(offer));
    const QAction* chosen = menu->exec(offer.globalPos);
    return chosen ? static_cast<DropChoice>(chosen->data().toInt()) : DropChoice::Cancel;
}

ReplaceableHandler<DropChoice(const DropOffer&)>& Chooser()
{
    static ReplaceableHandler<DropChoice(const DropOffer&)> chooser(ShowDropMenu);
    return chooser;
}

}  // namespace

QMenu* CreateDropMenu(const DropOffer& offer)
{
    auto* menu = new QMenu(offer.parent);
    menu->setObjectName(QStringLiteral("DropMenu"));
    auto add = [menu](const QString& text, DropChoice choice) {
        QAction* action = menu->addAction(text);
        action->setData(static_cast<int>(choice));
        return action;
    };
    QAction* first = nullptr;
    if (!offer.folderName.isEmpty()) {
        // A folder's name is shown as it is: an ampersand in it is no mnemonic.
        QString name = offer.folderName;
        first = add(QStringLiteral("Add to ") + name.replace(QLatin1Char('&'), QStringLiteral("&&")), DropChoice::Add);
    }
    if (offer.canOpen) {
        QAction* open = add(QStringLiteral("Open as archive"), DropChoice::OpenAsArchive);
        if (!first)
            first = open;
    }
    menu->addSeparator();
    add(QStringLiteral("Cancel"), DropChoice::Cancel);
    if (first)
        menu->setDefaultAction(first);
    return menu;
}

DropChoice ChooseDropAction(const DropOffer& offer)
{
    return Chooser()(offer);
}

DropChooser SetDropChooser(DropChooser chooser)
{
    return Chooser().Replace(std::move(chooser));
}
