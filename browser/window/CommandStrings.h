#pragma once
// The browser's command strings: for each command id, the status-bar prompt
// shown while the pointer rests on its menu item or toolbar button, and the
// short tooltip of its toolbar button.
#include <QString>

// The prompt, or empty for a command without one.
QString CommandPrompt(int id);

// The tooltip, or empty for a command without one.
QString CommandToolTip(int id);

// The idle text of the status bar's message line: "Ready".
QString IdleMessage();
