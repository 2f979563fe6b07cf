#include "debugger/typed_ahead_keys.h"

namespace {

constexpr char esc = '\033';

struct Key {
    size_t length;
    bool interfaces;
    bool unfinished = false;   // the bytes end before the key does
};

bool isFunctionKeyFinal(char c) { return c == 'P' || c == 'Q' || c == 'R' || c == 'S'; }

// "ESC [ params final": F1 to F12 as "N~" (11-15, 17-21, 23, 24) or, with modifiers, as
// "1;m P..S"; mouse reports ("<...M/m"). Other sequences (arrows, Home, PgUp ...) are keys
// a program reads.
Key controlSequence(std::string_view bytes)
{
    size_t end = 2;
    while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) < 0x40 || static_cast<unsigned char>(bytes[end]) > 0x7E))
        ++end;
    if (end >= bytes.size())
        return {bytes.size(), false, true};
    const std::string_view parameters = bytes.substr(2, end - 2);
    const char final = bytes[end];
    if (final == 'M' && parameters.empty())   // a mouse report's three bytes follow
        return end + 4 <= bytes.size() ? Key {end + 4, true} : Key {bytes.size(), false, true};
    if (!parameters.empty() && parameters[0] == '<')
        return {end + 1, true};
    if (isFunctionKeyFinal(final))
        return {end + 1, true};
    if (final == '~') {
        int number = 0;
        for (char c : parameters) {
            if (c < '0' || c > '9')
                break;
            number = number * 10 + (c - '0');
        }
        bool functionKey = (number >= 11 && number <= 15) || (number >= 17 && number <= 21) || number == 23 ||
                           number == 24;
        return {end + 1, functionKey};
    }
    return {end + 1, false};
}

Key nextKey(std::string_view bytes)
{
    if (bytes[0] != esc)
        return {1, false};
    if (bytes.size() == 1 || (bytes[1] == 'O' && bytes.size() == 2))
        return {bytes.size(), false, true};
    if (bytes[1] == '[')
        return controlSequence(bytes);
    if (bytes[1] == 'O')
        return {3, isFunctionKeyFinal(bytes[2])};
    if (bytes[1] == esc)
        return {1, false};   // Esc, then whatever follows
    return {2, true};        // Alt with a key
}

} // namespace

TypedAheadKeys SplitTypedAheadKeys(std::string_view bytes)
{
    TypedAheadKeys keys;
    while (!bytes.empty()) {
        Key key = nextKey(bytes);
        std::string &part = key.unfinished ? keys.unfinished : key.interfaces ? keys.forInterface : keys.forProgram;
        part.append(bytes.substr(0, key.length));
        bytes.remove_prefix(key.length);
    }
    return keys;
}
