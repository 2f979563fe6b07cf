#pragma once
// The start-up flags of the DOS run-time library. Linux file names always keep their case
// and are always long, so the flags change nothing; they are kept for whoever asks.
struct StartupFlags {
    bool keepFileNameCase = false;
    bool longFileNamesOff = false;
};

StartupFlags &RuntimeStartupFlags();

// Puts LFN=y or LFN=n into the environment; turning long names off also sets the flag.
void UseLongFileNames(bool use);
