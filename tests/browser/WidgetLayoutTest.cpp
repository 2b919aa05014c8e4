// The layout check the dialog tests rely on sees each kind of fault.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "WidgetLayout.h"

namespace {

TEST(WidgetLayoutTest, SeesOverlapClippingAndControlsOutsideTheWindow)
{
    QWidget window;
    window.resize(200, 100);
    // The box and the button are siblings in the window, not parent and child. The button covers
    // 10 to 60 across and 20 to 45 down, wholly within the box, and that must not count as an
    // overlap.
    auto* box = new QGroupBox(QStringLiteral("Box"), &window);
    box->setGeometry(0, 0, 120, 60);
    (new QPushButton(QStringLiteral("In"), &window))->setGeometry(10, 20, 50, 25);  // held by the box
    window.show();
    EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});

    auto* clipped = new QLabel(QStringLiteral("A caption far wider than its label"), &window);
    clipped->setObjectName(QStringLiteral("clipped"));
    clipped->setGeometry(130, 0, 20, 20);
    auto* outside = new QPushButton(QStringLiteral("Out"), &window);
    outside->setObjectName(QStringLiteral("outside"));
    // Ends at 230 by 110 in a window of 200 by 100, so it sticks out on both sides.
    outside->setGeometry(150, 80, 80, 30);
    auto* across = new QPushButton(QStringLiteral("X"), &window);
    across->setObjectName(QStringLiteral("across"));
    // Covers 100 to 130 across and 50 to 80 down, while the box ends at 120 and 60.
    across->setGeometry(100, 50, 30, 30);  // half in the box
    // Children added to a window that is already visible stay hidden until they are shown
    // themselves.
    for (QWidget* added :
         {static_cast<QWidget*>(clipped), static_cast<QWidget*>(outside), static_cast<QWidget*>(across)})
        added->show();
    const std::vector<std::string> faults = LayoutFaults(window);
    auto has = [&](const std::string& start) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(has("clipped clips its caption"));
    EXPECT_TRUE(has("outside reaches out of the window"));
    // The box was given no object name, so the fault calls it by its class.
    EXPECT_TRUE(has("QGroupBox overlaps across"));
    EXPECT_EQ(faults.size(), 3u);
    // Widgets passed as the second argument are left out of the check.
    EXPECT_TRUE(LayoutFaults(window, {clipped, outside, across}).empty());
}

}  // namespace
