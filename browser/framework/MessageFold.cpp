#include "MessageFold.h"

CMessageFold::CMessageFold()
{
    m_previous = SetMessageBoxHandler([this](const std::string& text, MessageIcon icon) {
        for (Held& held : m_held) {
            if (held.text == text) {
                ++held.count;
                return;
            }
        }
        m_held.push_back({text, icon, 1});
    });
    m_installed = true;
}

CMessageFold::~CMessageFold()
{
    Show();
}

std::string CMessageFold::FoldedText(const std::string& text, int count)
{
    return count > 1 ? text + " (" + std::to_string(count) + " times)" : text;
}

void CMessageFold::Show()
{
    if (!m_installed)
        return;
    m_installed = false;
    SetMessageBoxHandler(m_previous);
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (const Held& message : held)
        AfxMessageBox(FoldedText(message.text, message.count), message.icon);
}
