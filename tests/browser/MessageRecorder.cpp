#include "MessageRecorder.h"

#include <utility>

MessageRecorder::MessageRecorder()
    : m_previous(SetMessageBoxHandler([this](const std::string& text, MessageIcon) { m_messages.push_back(text); })),
      m_previousQuestions(SetQuestionHandler([this](const std::string& text) {
          m_messages.push_back(text);
          return answer;
      })),
      m_previousChoices(
          SetChoiceHandler([this](const std::string& text, const std::vector<std::string>&, int fallback) {
              m_messages.push_back(text);
              return choice < 0 ? fallback : choice;
          }))
{}

MessageRecorder::~MessageRecorder()
{
    SetChoiceHandler(std::move(m_previousChoices));
    SetQuestionHandler(std::move(m_previousQuestions));
    SetMessageBoxHandler(std::move(m_previous));
}
