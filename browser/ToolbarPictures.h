#pragma once
// The browser's own pictures, drawn in code so that they scale and need no
// resource files: the three toolbar buttons (18 by 15 pixels) and the
// application icon (any square size; 32 is the window icon).
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace pictures {

constexpr int kToolbarWidth = 18;
constexpr int kToolbarHeight = 15;

QPixmap OpenButton();     // an opening yellow folder
QPixmap ExtractButton();  // a black arrow pointing right
QPixmap AboutButton();    // a yellow question mark

// The application icon at `size` by `size` pixels, transparent around it.
QImage AppIconImage(int size);

// Every size the window system may ask for.
QIcon AppIcon();

}  // namespace pictures
