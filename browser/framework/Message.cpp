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

}  // namespace

void AfxMessageBox(const std::string& text, MessageIcon icon)
{
    Handler()(text, icon);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return Handler().Replace(std::move(handler));
}
