/*
 * Messages go through one replaceable handler, which writes to standard error until
 * SetMessageBoxHandler installs another.
 */
#include "Message.h"

#include <cstdio>
#include <utility>

namespace {

void WriteToStandardError(const std::string& text, MessageIcon)
{
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

MessageBoxHandler& CurrentHandler()
{
    // Created on first use, so a message sent during static initialization still finds a handler.
    static MessageBoxHandler handler = WriteToStandardError;
    return handler;
}

}  // namespace

void AfxMessageBox(const std::string& text, MessageIcon icon)
{
    CurrentHandler()(text, icon);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // An empty handler brings back the default, so calling the current one never throws for lack
    // of a target.
    if (!handler)
        handler = WriteToStandardError;
    return std::exchange(CurrentHandler(), std::move(handler));
}
