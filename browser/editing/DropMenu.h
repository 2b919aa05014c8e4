#pragma once
// The small menu a drop of files onto the tree or the list brings up at the
// drop point: "Add to FOLDER" (FOLDER the folder's name as the pane shows
// it), "Open as archive" (one file dropped), "Cancel". Who chooses is
// replaceable: the program shows the menu and waits for the user's choice;
// tests answer instead.
#include <functional>

#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

enum class DropChoice { Add, OpenAsArchive, Cancel };

struct DropOffer {
    QString folderName;    // the folder the files would be added to; empty: no Add
    bool canOpen = false;  // one file was dropped: it may be opened as an archive
    QPoint globalPos;      // the drop point on the screen
    QWidget* parent = nullptr;
};

// The menu of `offer` (the caller owns it): each item's data() is its
// DropChoice as an int. Dismissing it is Cancel.
QMenu* CreateDropMenu(const DropOffer& offer);

// What the user chose for `offer`: the menu at the drop point, run until
// it is closed (or the replacement's answer).
DropChoice ChooseDropAction(const DropOffer& offer);

// Installs `chooser` for every later drop and returns the one it replaces;
// an empty one restores the menu.
using DropChooser = std::function<DropChoice(const DropOffer& offer)>;
DropChooser SetDropChooser(DropChooser chooser);
