#include "Message.h"

#include <cstdio>
#include <utility>

#include "ReplaceableHandler.h"

namespace {

void WriteToStandardError(const std::string& text, MessageIcon)
{
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

ReplaceableHandler<void(const std::string&, MessageIcon)>& Handler()
{
    static ReplaceableHandler<void(const std::string&, MessageIcon)> handler(WriteToStandardError);
    return handler;
}

bool AnswerNo(const std::string& text)
{
    // With nobody to ask, the question is still written out and counts as declined.
    WriteToStandardError(text, MessageIcon::None);
    return false;
}

ReplaceableHandler<bool(const std::string&)>& Questions()
{
    static ReplaceableHandler<bool(const std::string&)> handler(AnswerNo);
    return handler;
}

int AnswerDefault(const std::string& text, const std::vector<std::string>&, int defaultButton)
{
    WriteToStandardError(text, MessageIcon::None);
    return defaultButton;
}

ReplaceableHandler<int(const std::string&, const std::vector<std::string>&, int)>& Choices()
{
    static ReplaceableHandler<int(const std::string&, const std::vector<std::string>&, int)> handler(AnswerDefault);
    return handler;
}

}  // namespace

void AfxMessageBox(const std::string& text, MessageIcon icon)
{
    Handler()(text, icon);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return Handler().Replace(std::move(handler));
}

bool AfxQuestion(const std::string& text)
{
    return Questions()(text);
}

QuestionHandler SetQuestionHandler(QuestionHandler handler)
{
    return Questions().Replace(std::move(handler));
}

int AfxChoice(const std::string& text, const std::vector<std::string>& buttons, int defaultButton)
{
    return Choices()(text, buttons, defaultButton);
}

ChoiceHandler SetChoiceHandler(ChoiceHandler handler)
{
    return Choices().Replace(std::move(handler));
}
