/*
 * Keeps one process-wide StartupFlags and records the long-name choice in LFN.
 */
#include "platform/startup_flags.h"

#include <cstdlib>

StartupFlags &RuntimeStartupFlags()
{
    static StartupFlags flags;
    return flags;
}

void UseLongFileNames(bool use)
{
    setenv("LFN", use ? "y" : "n", 1);
    // Turning long names on never clears the flag.
    if (!use)
        RuntimeStartupFlags().longFileNamesOff = true;
}
