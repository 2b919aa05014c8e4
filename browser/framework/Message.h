#pragma once
// The one way the browser shows a message to the user: a modal message with
// an OK button, or a question with Yes and No (AfxQuestion). Who shows it is replaceable: the program puts up a box
// (MessageBoxQt.h), tests record the text. The core and the document show
// nothing; the browser turns their results and reports into these messages.
#include <functional>
#include <string>
#include <vector>

enum class MessageIcon { None, Exclamation };

using MessageBoxHandler = std::function<void(const std::string& text, MessageIcon icon)>;

// Shows `text` (UTF-8) and returns once the user has dismissed it.
void AfxMessageBox(const std::string& text, MessageIcon icon = MessageIcon::None);

// Installs `handler` for every later message and returns the one it replaces
// (ReplaceableHandler.h); an empty handler restores the default, which
// writes the text and a newline to standard error.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

using QuestionHandler = std::function<bool(const std::string& text)>;

// Asks `text` (UTF-8) with Yes and No; true for Yes.
bool AfxQuestion(const std::string& text);

// Installs `handler` for every later question and returns the one it
// replaces; an empty handler restores the default, which writes the text
// and a newline to standard error and answers No.
QuestionHandler SetQuestionHandler(QuestionHandler handler);

using ChoiceHandler =
    std::function<int(const std::string& text, const std::vector<std::string>& buttons, int defaultButton)>;

// Asks `text` (UTF-8) with a button for each of `buttons` (their texts, in
// order, '&' before a key letter) and returns the index of the one chosen.
// `defaultButton` is the one Enter presses, and the answer when the box is
// closed or Escape is pressed: the answer that loses nothing.
int AfxChoice(const std::string& text, const std::vector<std::string>& buttons, int defaultButton);

// Installs `handler` for every later choice and returns the one it replaces;
// an empty handler restores the default, which writes the text and a newline
// to standard error and answers `defaultButton`.
ChoiceHandler SetChoiceHandler(ChoiceHandler handler);
