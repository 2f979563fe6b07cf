/*
 * Recognises gdb's one-line event notices by their shape. A console record counts when it is
 * exactly one line and either announces the thread library or is bracketed and begins with one of
 * the listed openings after the '['.
 */
#include "debugger/gdbbridge/gdb_notices.h"

namespace pelix::gdb {

namespace {

// How the bracketed notices begin, after the '['.
constexpr std::string_view bracketedNotices[] = {
    "New Thread ",    "Thread ",         "New LWP ",     "LWP ",       "New inferior ", "Inferior ",
    "New process ",   "Detaching after ", "Attaching after ", "Switching to ",
};

// The only newline must be the last character, and the length check keeps opening and closing from
// overlapping; "[\n" (2 bytes) is rejected.
bool oneLine(std::string_view text, std::string_view opening, std::string_view closing)
{
    return text.size() >= opening.size() + closing.size() && text.starts_with(opening) && text.ends_with(closing)
        && text.find('\n') == text.size() - 1;
}

} // namespace

bool IsGdbNotice(std::string_view consoleText)
{
    if (oneLine(consoleText, "Using host libthread_db library ", ".\n"))
        return true;
    if (!oneLine(consoleText, "[", "]\n"))
        return false;
    // Skips the '['; for example "[New LWP 5]\n" matches "New LWP ".
    std::string_view inside = consoleText.substr(1);
    for (std::string_view start : bracketedNotices)
        if (inside.starts_with(start))
            return true;
    return false;
}

} // namespace pelix::gdb
