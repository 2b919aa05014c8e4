#include "MessageRecorder.h"

#include <utility>

MessageRecorder::MessageRecorder()
    : m_previous(SetMessageBoxHandler([this](const std::string& text, MessageIcon) { m_messages.push_back(text); }))
{}

MessageRecorder::~MessageRecorder()
{
    SetMessageBoxHandler(std::move(m_previous));
}
