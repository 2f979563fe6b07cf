#pragma once
// The bridge's own breakpoint table. It survives sessions, runs and restarts, and is
// pushed into gdb at every session start; each entry remembers gdb's number while gdb
// holds the breakpoint.

#include "debugger/gdbbridge/mi_record.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <string>

enum : unsigned short {
    bfEnabled = 0x01,
    bfFileLine = 0x02,
    bfFunction = 0x04,
    bfCondition = 0x08,
    bfIgnoreCount = 0x10,
};

// What gdb made of an entry the last time it was asked to place it, when it did not.
enum class BreakpointRefusal : unsigned char {
    none,
    // gdb knew no such place before the program ran: it is asked again once the program
    // has loaded its libraries (or has first stopped), and told only if refused then.
    awaitingLibraries,
    refused,   // told to the user
};

struct BreakpointRecord {
    unsigned short flags;
    int number;        // gdb's number while gdb holds it, else -1
    uint64_t address;  // where gdb placed it
    char *fileName;
    char *condition;
    char *functionName;
    int count;         // ignore count
    int line;
    BreakpointRefusal refusal;
};

// What gdb reported about the breakpoint it created last.
struct LastBreakpoint {
    bool created;      // a breakpoint was created since the last reset
    int number;
    uint64_t address;
    int line;          // the source line of its address
    int moved;         // the asked line has no code, so gdb placed it on another line
    const char *fileName;   // the source file of its address, or null
};
extern LastBreakpoint lastBreakpoint;

void AddBreakpoint(const BreakpointRecord *record);
int AddLineBreakpoint(const char *fileName, int line);
void ModifyBreakpoint(BreakpointRecord *record, int index);
void DeleteBreakpoint(int index);
void EnableBreakpoint(int index);
void DisableBreakpoint(int index);
int FindBreakpoint(const char *fileName, int line);
int GetBreakpointCount();
BreakpointRecord *GetBreakpoint(int index);
int SetGdbBreakpoint(int index);
// How far a long setting of breakpoints is: `done` of `total` entries. False stops the
// setting there: the entries not set yet stay in the table, as gdb does not hold them.
using BreakpointProgress = std::function<bool(int done, int total)>;
// Sets every entry gdb does not hold, as SetGdbBreakpoint would one by one, but with
// the commands of many entries written to gdb together (a few round trips for
// thousands); `progress` is told after each batch. Once PELIX ends, no batch follows.
void SetAllBreakpoints(const BreakpointProgress &progress = {});
// How a session's start sets the entries gdb does not hold: the hook is told how many
// they are and calls `setThem` (SetAllBreakpoints) with a progress of its own, to show
// how far the setting is and to stop it. Without a hook they are set at once.
using BreakpointSettingHook = void (*)(int entries, const std::function<void(const BreakpointProgress &)> &setThem);
void SetBreakpointSettingHook(BreakpointSettingHook hook);
// Sets every entry gdb does not hold through the setting hook.
void SetBreakpointsAtSessionStart();
// Appends copies of the records (flags recomputed as ModifyBreakpoint does for a new
// record) and, when a program is loaded, sets them as SetAllBreakpoints does.
void AddBreakpoints(const std::vector<BreakpointRecord> &records, const BreakpointProgress &progress = {});
void DeleteAllGdbBreakpoints();
// Whether entries wait for the program's libraries; while they do, gdb stops the program
// where it loads libraries.
bool BreakpointsAwaitLibraries();
// The program has loaded its libraries (or stopped first): the entries gdb does not hold
// are set, and those it still refuses told.
void SetBreakpointsAwaitingLibraries();

// Sends a break or tbreak command and judges gdb's answer into lastBreakpoint.
// `askedFile`/`askedLine` name the line of a file-and-line breakpoint (null for a
// function); a line without code gives moved = 1. False when gdb refused it.
bool SendBreakCommand(const char *command, const char *askedFile, int askedLine);
// gdb created a breakpoint (the bkpt tuple of =breakpoint-created).
void OnBreakpointCreated(const pelix::gdb::MiValue &breakpoint);
// gdb changed a breakpoint (the bkpt tuple of =breakpoint-modified): the entry it holds
// as that number follows its address and line.
void OnBreakpointModified(const pelix::gdb::MiValue &breakpoint);
// gdb deleted a breakpoint (=breakpoint-deleted): an entry it was is no longer held.
void OnBreakpointDeleted(int number);
// Whether gdb holds the breakpoint of that number: it created it and has not deleted it
// since (a temporary breakpoint goes when the program stops at it).
bool GdbHoldsBreakpoint(int number);
// A new gdb holds no breakpoint: no entry is held.
void ForgetGdbBreakpoints();
// Builds "<kind> FILE:LINE" with the file written as gdb reads it back; empty when no
// command line can carry the file's name.
std::string FormatLineLocation(const char *kind, const char *fileName, int line);
// Sends "break FILE:LINE" (or tbreak) with SendBreakCommand, or the same through the
// machine interface when no command line can carry the file's name.
bool SendFileLineBreakCommand(bool temporary, const char *fileName, int line);
