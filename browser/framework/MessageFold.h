#pragma once
// Shows the messages of one step through AfxMessageBox, each distinct text
// once: a text meant N times in all (N > 1) reads "TEXT (N times)". For
// steps that can repeat one message without end, such as loading a file
// that is no archive at all. Texts keep the order of their first appearance.
#include <cstdint>
#include <string>
#include <vector>

#include "Document.h"

void ShowFolded(const std::vector<DocumentMessage>& messages);

// The text shown for `text` meant `count` times.
std::string FoldedText(const std::string& text, std::uint64_t count);
