#pragma once
// Registers, disassembly and symbolic addresses for the disassembler window and its
// register pane. Registers are numbered 0..GetRegisterCount()-1 over gdb's general and
// float registers, in gdb's order.

#include <cstdint>
#include <string>

int GetRegisterCount();
const char *GetRegisterName(int n);
int GetRegisterSize(int n);
int IsFloatRegister(int n);
// The register's contents; of a register wider than eight bytes, its low eight bytes.
uint64_t ReadRegister(int n);
long double ReadFloatRegister(int n);
// Writes register n; 0 when gdb took the value, else nonzero with gdb's reason in
// `failure` when one is given.
int WriteRegister(int n, uint64_t value, std::string *failure = nullptr);
// Only while the program runs: stores an 80-bit extended value into register n, every
// bit of it (a value that is not finite is refused). Returns as WriteRegister does.
int StoreRegisterBytes(int n, long double value, std::string *failure = nullptr);

// Appends prefix, the name of the function or symbol holding `address` ("+N" when the
// address is not its start), with withLine " (at FILE:LINE)", and suffix to the
// disassembly text. Returns 0 (appending nothing) without a symbol, or with exactOnly
// when the address is not the symbol's start.
int FormatSymbolicAddress(uint64_t address, int exactOnly, int withLine, const char *prefix, const char *suffix);
// Appends formatted text to the disassembly text.
void PrintToLineBuffer(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Disassembles *count instructions from `address`. Returns the text lines (label lines
// included, so *count may grow); *nextAddress is the address after the last one. The
// lines belong to the bridge until the next call.
char **DisassembleLines(uint64_t address, int *count, int symbolLines, int sourcePositions, uint64_t *nextAddress);
// The start of the function or symbol that holds address; false where none is known.
bool FindFunctionStart(uint64_t address, uint64_t &start);

// How many times the program stopped so far (in this and earlier runs). Views that show
// what changed since the last stop compare it with the stop they saw last.
unsigned long GetStopCount();
