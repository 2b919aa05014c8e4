#pragma once
// The state of the three lock keys for the status bar's CAP, NUM and SCRL
// panes. Windows reads the key state; X11 reads the keyboard's indicator
// lamps. Where neither is available (Wayland, offscreen) every key reads as
// off, so the panes stay blank rather than guess.
struct KeyIndicatorState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// Cheap enough to call a few times a second: one request to the window system.
KeyIndicatorState QueryKeyIndicators();
