#pragma once
// The launcher's one way to show a message: a modal box with the text, one
// OK button and the application title as caption; and its one way to ask a
// question, a box of the same kind with a button per answer. Who shows them
// is replaceable, so tests read the messages and answer the questions
// instead of blocking.
#include <functional>

#include <QString>
#include <QStringList>

using ShowMessageHandler = std::function<void(const QString& text)>;

// Shows `text` and returns once the user has dismissed it.
void ShowMessage(const QString& text);

// Installs `handler` for every later message and returns the one it
// replaces. An empty handler restores the message box.
ShowMessageHandler SetShowMessageHandler(ShowMessageHandler handler);

// Asks `text` with one button per answer and returns the index of the one
// chosen. The last answer is to be the one that changes nothing ("Cancel"):
// it is the default button, and closing the box chooses it.
int AskQuestion(const QString& text, const QStringList& answers);

using QuestionHandler = std::function<int(const QString& text, const QStringList& answers)>;
// Installs `handler` for every later question and returns the one it
// replaces. An empty handler restores the message box.
QuestionHandler SetQuestionHandler(QuestionHandler handler);

// The application title: the executable's file name without its folder, cut
// at its first ".", every letter after the first in lower case
// ("C:/Games/LAUNCHER.EXE" gives "Launcher").
QString ApplicationTitleFromPath(const QString& executablePath);
// The title of this program, from its own executable.
QString ApplicationTitle();
