#pragma once
// Puts a replaceable handler (the message hook, the extraction questions,
// the desktop opener, ...) back when the test leaves its scope, also after
// a failed assertion has left it early: a handler left installed would
// answer for every later test of a shuffled run.
//
//   ReplacedHandler quit(ReplaceQuitQuestion, [](QWidget*) { return true; });
#include <utility>

template <typename Handler>
class ReplacedHandler {
public:
    template <typename Replacement>
    ReplacedHandler(Handler (*replace)(Handler), Replacement&& handler)
        : m_replace(replace), m_previous(replace(Handler(std::forward<Replacement>(handler))))
    {}
    ~ReplacedHandler() { m_replace(std::move(m_previous)); }
    ReplacedHandler(const ReplacedHandler&) = delete;
    ReplacedHandler& operator=(const ReplacedHandler&) = delete;

    // The handler that was installed before, for a test that wraps it.
    const Handler& Previous() const { return m_previous; }

private:
    Handler (*m_replace)(Handler);
    Handler m_previous;
};

template <typename Handler, typename Replacement>
ReplacedHandler(Handler (*)(Handler), Replacement&&) -> ReplacedHandler<Handler>;
