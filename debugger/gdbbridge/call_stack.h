#pragma once
// The program's call stack, captured into an array of frame records.

#include <cstdint>

struct FrameRecord {
    char *file;        // the source file as gdb names it, or null
    char *function;    // or null
    char *arguments;   // "(a=1, b=2)", or null
    int line;          // -1 without line information
    uint64_t pc;
    bool pending;      // a frame of the known depth that is not captured yet: all else empty
};

extern FrameRecord **frameRecords;   // records are reused by later captures
extern int frameCount;
extern int frameCapacity;

// True when the stack goes on beyond the frames captured.
extern bool moreFrames;

// Captures the innermost `count` frames of the selected thread (none when the program is
// not running). Only those frames are unwound: a deep stack costs no more than a
// shallow one.
void GetCallStack(int count = 1 << 30);
// Captures up to `count` frames more, when there are more.
void ExtendCallStack(int count);
// Learns how deep the whole stack is, without capturing it: the frames not captured yet
// become pending records, so that frameCount is the depth. Unwinds the whole stack in
// gdb, so it is asked only when a view needs the depth. Returns frameCount.
int LearnCallStackDepth();
// Captures the pending frames from `low` to `high` (both included, cut to the stack).
void CaptureFrames(int low, int high);
