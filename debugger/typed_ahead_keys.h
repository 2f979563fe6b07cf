#pragma once
// Keys typed while a program runs that the interface may keep: its command keys (function
// keys, Alt with a key, mouse reports) are kept for the interface, and the rest, text and
// the keys a program reads, go to the program.
#include <string>
#include <string_view>

struct TypedAheadKeys {
    std::string forInterface;
    std::string forProgram;
    // The last bytes when they may be the start of a longer key (an Esc, a sequence cut
    // short): the rest may still come. Alone they are the program's.
    std::string unfinished;
};

// Splits the bytes a terminal sent, as xterm encodes keys, keeping each key's bytes
// together and the order within each part.
TypedAheadKeys SplitTypedAheadKeys(std::string_view bytes);
