/*
 * Turns a load report into messages for the user, the open failure first.
 */
#include "LoadMessages.h"

std::vector<DocumentMessage> LoadMessages(const LoadReport& report)
{
    std::vector<DocumentMessage> messages;
    if (!report.opened)
        messages.push_back({"Error opening file."});
    // One entry carries the count instead of repeating the text.
    if (report.unknownRecords)
        messages.push_back({"Unknown file type encountered.", report.unknownRecords.count});
    return messages;
}
