#pragma once
// Records every message shown through AfxMessageBox, and every question
// asked through AfxQuestion (answered `answer`) or AfxChoice (answered
// `choice`, or its default button while `choice` is negative), while it
// lives, instead of showing it; the handler it replaced comes back when it goes. For the
// browser's tests: the core and the document show nothing themselves.
#include <string>
#include <vector>

#include "framework/Message.h"

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The messages and questions, in the order they came.
    const std::vector<std::string>& messages() const { return m_messages; }
    // What every question is answered.
    bool answer = false;
    // What every choice is answered: a button's index, or negative for the default.
    int choice = -1;
    void clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
    MessageBoxHandler m_previous;
    QuestionHandler m_previousQuestions;
    ChoiceHandler m_previousChoices;
};
