#pragma once
// Helpers shared by the operations that change an editor's text.
#include <cstdint>
#include <functional>

class TCEditor;

// Gives every marked line the number newLine returns for it; -1 unmarks it.
void shiftMarkedLines(TCEditor &editor, const std::function<int64_t(uint32_t)> &newLine);
