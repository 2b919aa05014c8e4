#include "KeyIndicators.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(VAULTPRY_HAVE_X11)
#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

#if defined(_WIN32)

KeyIndicatorState QueryKeyIndicators()
{
    KeyIndicatorState state;
    state.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    state.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    state.scrollLock = (GetKeyState(VK_SCROLL) & 1) != 0;
    return state;
}

#elif defined(VAULTPRY_HAVE_X11)

namespace {

// The display Qt already talks to when it runs on X11; otherwise none, so an
// offscreen or Wayland session never opens a connection of its own.
Display* QtX11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Indicator names differ between keymaps only in case and spelling of
// "Scroll Lock"; look each up by atom once per call.
bool IndicatorOn(Display* display, const char* name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}

}  // namespace

KeyIndicatorState QueryKeyIndicators()
{
    KeyIndicatorState state;
    Display* display = QtX11Display();
    if (!display)
        return state;
    state.capsLock = IndicatorOn(display, "Caps Lock");
    state.numLock = IndicatorOn(display, "Num Lock");
    state.scrollLock = IndicatorOn(display, "Scroll Lock");
    return state;
}

#else

KeyIndicatorState QueryKeyIndicators()
{
    return {};
}

#endif
