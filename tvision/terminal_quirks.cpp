/*
 * Reads tmux's own name and version from the environment and turns both quirks on only for tmux
 * 3.2 or later, outside a screen session.
 */
#include "tvision/terminal_quirks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

TTerminalQuirks terminalQuirks(const char *termProgram, const char *termProgramVersion, const char *screenSession)
{
    TTerminalQuirks quirks;
    if (!termProgram || std::strcmp(termProgram, "tmux") != 0 || !termProgramVersion || screenSession)
        return quirks;
    int major = 0, minor = 0;
    // "3.3a", "3.4"; a build from tmux's own sources says "next-3.5".
    const char *digits = std::strncmp(termProgramVersion, "next-", 5) == 0 ? termProgramVersion + 5 : termProgramVersion;
    // Both numbers must parse, or both quirks stay off: "3.3a" reads as 3 and 3, while a bare "3"
    // gives up.
    if (std::sscanf(digits, "%d.%d", &major, &minor) != 2)
        return quirks;
    if (major > 3 || (major == 3 && minor >= 2))
        quirks.erasesInBackground = quirks.repeatsCharacters = true;
    return quirks;
}

TTerminalQuirks environmentTerminalQuirks()
{
    return terminalQuirks(std::getenv("TERM_PROGRAM"), std::getenv("TERM_PROGRAM_VERSION"), std::getenv("STY"));
}
