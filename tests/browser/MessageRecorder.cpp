/*
 * Routes messages and questions into one list through handlers that capture this object, until the
 * destructor swaps them out.
 */
#include "MessageRecorder.h"

#include <utility>

MessageRecorder::MessageRecorder()
    : m_previous(SetMessageBoxHandler([this](const std::string& text, MessageIcon) { m_messages.push_back(text); })),
      m_previousQuestions(SetQuestionHandler([this](const std::string& text) {
          m_messages.push_back(text);
          // Read at each question, so a test can change it in between.
          return answer;
      }))
{}

MessageRecorder::~MessageRecorder()
{
    SetQuestionHandler(std::move(m_previousQuestions));
    SetMessageBoxHandler(std::move(m_previous));
}
