#pragma once
// Holds back the messages of one step and shows each distinct text once
// when the step is over: a text that came N times (N > 1) is shown as
// "TEXT (N times)". For steps that can repeat one message without end, such
// as loading a file that is no archive at all.
//
// Install it around the step (it replaces the message handler while it
// lives) and call Show after the step; what Show has not shown is shown when
// the object is destroyed. Texts keep the order of their first appearance.
// User-interface thread only; folds do not nest.
#include <string>
#include <utility>
#include <vector>

#include "Message.h"

class CMessageFold {
public:
    CMessageFold();
    ~CMessageFold();
    CMessageFold(const CMessageFold&) = delete;
    CMessageFold& operator=(const CMessageFold&) = delete;

    // Puts the previous handler back and shows the held messages through it.
    void Show();

    // The text shown for `text` that came `count` times.
    static std::string FoldedText(const std::string& text, int count);

private:
    struct Held {
        std::string text;
        MessageIcon icon;
        int count;
    };
    MessageBoxHandler m_previous;
    std::vector<Held> m_held;
    bool m_installed = false;
};
