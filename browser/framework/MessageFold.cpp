/*
 * Merges messages of equal text by adding their counts, then shows one box per text.
 */
#include "MessageFold.h"

#include "Message.h"

void ShowFolded(const std::vector<DocumentMessage>& messages)
{
    std::vector<DocumentMessage> folded;
    for (const DocumentMessage& message : messages) {
        bool seen = false;
        for (DocumentMessage& held : folded) {
            if (held.text == message.text) {
                // Adds the held count rather than 1, because a message can already stand for
                // several: counts 3 and 2 read "(5 times)".
                held.count += message.count;
                seen = true;
                break;
            }
        }
        if (!seen)
            folded.push_back(message);
    }
    for (const DocumentMessage& message : folded)
        AfxMessageBox(FoldedText(message.text, message.count));
}

std::string FoldedText(const std::string& text, std::uint64_t count)
{
    return count > 1 ? text + " (" + std::to_string(count) + " times)" : text;
}
