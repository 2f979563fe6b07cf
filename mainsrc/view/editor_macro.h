#pragma once
// The recording of editor commands and typed characters as a macro.
#include <cstdint>
#include <span>

#include "mainsrc/view/dyn_array.h"

struct EditorMacro {
    // An entry below this is a command number; typedChar + c is the character c.
    static constexpr uint32_t typedChar = 0xF0000;

    TDynArray<uint32_t> entries{28, 32};
    uint32_t count = 0;
    bool recording = false;

    void start()
    {
        recording = true;
        count = 0;
    }
    void stop() { recording = false; }
    void append(uint32_t entry) { entries.at(count++) = entry; }
    void dropLast() { --count; }
    bool empty() const { return count == 0; }
    uint32_t last() const { return entries[count - 1]; }
    // The entries recorded, in order.
    std::span<const uint32_t> recorded() const { return {entries.data(), count}; }
};
