#pragma once
// A process-wide function that tests and adapters replace: the message box
// behind every message, the prompt behind File Open, the program that opens
// a web address. Each program keeps one instance per hook, with the
// behaviour it has by default.
//
// Replace() installs a new handler (an empty one restores the default) and
// returns the one it replaces, so that whoever replaced it can put it back.
// A call runs a copy of the current handler: a handler that replaces itself
// while it runs stays alive until it returns. Not thread-safe: handlers are
// replaced and called on one thread (the user-interface thread), or replaced
// only while nothing calls them.
#include <functional>
#include <utility>

template <typename Signature>
class ReplaceableHandler;

template <typename Result, typename... Args>
class ReplaceableHandler<Result(Args...)> {
public:
    using Function = std::function<Result(Args...)>;

    explicit ReplaceableHandler(Function byDefault) : m_default(byDefault), m_current(std::move(byDefault)) {}
    ReplaceableHandler(const ReplaceableHandler&) = delete;
    ReplaceableHandler& operator=(const ReplaceableHandler&) = delete;

    Function Replace(Function handler) { return std::exchange(m_current, handler ? std::move(handler) : m_default); }

    Result operator()(Args... args) const
    {
        const Function handler = m_current;
        return handler(std::forward<Args>(args)...);
    }

private:
    const Function m_default;
    Function m_current;
};
