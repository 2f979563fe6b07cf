#include "debugger/typed_ahead_keys.h"

#include "tvision/utf8_text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char esc = '\033';

struct Key {
    size_t length;
    bool interfaces;
    bool unfinished = false;   // the bytes end before the key does
    std::string asProgramReads = {};   // when not empty, what the program gets for the bytes
    bool dropped = false;              // the bytes are nobody's key
};

// The numbers of a sequence's parameters ("27;5;99" gives 27, 5, 99); a part that is no
// number gives -1.
std::vector<int> numbersOf(std::string_view parameters)
{
    std::vector<int> numbers;
    for (size_t start = 0; start <= parameters.size();) {
        size_t end = std::min(parameters.find(';', start), parameters.size());
        std::string_view part = parameters.substr(start, end - start);
        int number = part.empty() || part.size() > 7 ? -1 : 0;
        for (char c : part)
            number = number >= 0 && c >= '0' && c <= '9' ? number * 10 + (c - '0') : -1;
        numbers.push_back(number);
        start = end + 1;
    }
    return numbers;
}

// A key of the extended reports the interface asks for while it has the screen, a
// character with its modifiers ("CSI 27 ; mod ; code ~" or "CSI code ; mod u"): with Alt
// it is the interface's; otherwise the program gets what a plain terminal sends for it
// (Ctrl+C its control byte, so that it makes SIGINT).
Key extendedKey(size_t length, int code, int modifiers)
{
    if (code < 0 || code > 0x10FFFF || modifiers < 1)
        return {length, false};
    const int bits = modifiers - 1;   // 1 Shift, 2 Alt, 4 Ctrl
    if (bits & 2)
        return {length, true};
    const int upper = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    std::string text;
    if ((bits & 4) && upper >= '@' && upper <= '_')
        text += char(upper & 0x1F);
    else if ((bits & 4) && code == ' ')
        text += '\0';
    else
        text = encodeUtf8(char32_t(code));
    return {length, false, false, std::move(text)};
}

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
    const std::vector<int> numbers = numbersOf(parameters);
    if (final == '~' && numbers.size() == 3 && numbers[0] == 27)
        return extendedKey(end + 1, numbers[2], numbers[1]);
    if (final == 'u' && numbers.size() == 2)
        return extendedKey(end + 1, numbers[0], numbers[1]);
    // The marks around a paste, sent while the interface has the screen: what lies
    // between them is text, the program's as any text typed.
    if (final == '~' && numbers.size() == 1 && (numbers[0] == 200 || numbers[0] == 201))
        return {end + 1, false, false, {}, true};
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
        if (key.dropped) {
            bytes.remove_prefix(key.length);
            continue;
        }
        std::string &part = key.unfinished ? keys.unfinished : key.interfaces ? keys.forInterface : keys.forProgram;
        if (key.asProgramReads.empty())
            part.append(bytes.substr(0, key.length));
        else
            part.append(key.asProgramReads);
        bytes.remove_prefix(key.length);
    }
    return keys;
}
