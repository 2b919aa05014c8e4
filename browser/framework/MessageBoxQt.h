#pragma once
// The browser's way of showing AfxMessageBox: a modal box with one OK button,
// the application title "Vaultpry" as caption, and the exclamation icon (the
// only icon a box with one OK button shows). Install once, after the QApplication exists.
#include <QString>

#include "Message.h"

// The caption of every message box of the browser.
QString MessageBoxCaption();

// Shows `text` in a modal box over the active window; returns after OK.
void ShowGuiMessageBox(const std::string& text, MessageIcon icon);

// Asks `text` in a modal box with Yes and No over the active window; true for Yes.
bool AskGuiQuestion(const std::string& text);

// Asks `text` in a modal box with a push button for each of `buttons`;
// `defaultButton` takes Enter, Escape and the close box. The index chosen.
int AskGuiChoice(const std::string& text, const std::vector<std::string>& buttons, int defaultButton);

// Makes ShowGuiMessageBox the handler of AfxMessageBox, AskGuiQuestion that
// of AfxQuestion and AskGuiChoice that of AfxChoice; returns the previous
// message handler.
MessageBoxHandler InstallGuiMessageBoxHandler();
