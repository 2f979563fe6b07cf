#pragma once
// The recording of editor commands and typed characters as a macro.
#include <cstdint>
#include <vector>

struct EditorMacro {
    // An entry below this is a command number; typedChar + c is the character c.
    static constexpr uint32_t typedChar = 0xF0000;

    std::vector<uint32_t> entries;
    bool recording = false;

    void start()
    {
        recording = true;
        entries.clear();
    }
    void stop() { recording = false; }
    void append(uint32_t entry) { entries.push_back(entry); }
};
