#pragma once
// The launcher's own pictures, drawn in code: the program icon and the GO
// picture of the start button.
#include <QIcon>
#include <QImage>

// The program icon at 16, 32 and 48 pixels: a gold V on a deep blue shield.
QIcon LauncherIcon();
// One size of the icon, size x size pixels with transparency.
QImage LauncherIconImage(int size);

// The start picture, 132 x 36 pixels, 24-bit: the word GO between two
// emblems.
QImage GoPicture();
