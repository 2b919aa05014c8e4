#pragma once
// The browser's own pictures: the three toolbar buttons (18 by 15 pixels),
// drawn in code, and the application icon, PNG files compiled in as
// resources (browser/icons; 32 is the window icon).
#include <QIcon>
#include <QPixmap>

namespace pictures {

constexpr int kToolbarWidth = 18;
constexpr int kToolbarHeight = 15;

QPixmap OpenButton();     // an opening yellow folder
QPixmap ExtractButton();  // a black arrow pointing right
QPixmap AboutButton();    // a yellow question mark

// The sizes the application icon is drawn in, each a file of its own.
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The application icon in every size above, transparent around it.
QIcon AppIcon();

}  // namespace pictures
