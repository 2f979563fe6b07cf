#pragma once
// The sorted list of a text's functions, kept on an item stack: each entry is its
// NUL-terminated text padded to a multiple of 4 bytes, then the start and end line.
#include <cstdint>

#include "dialogs/sos_collections.h"

struct FunctionEntry {
    const char *name;
    int startLine;
    int endLine; // -1 when unknown
};

// The entry an item of a function list stands for.
FunctionEntry functionEntryAt(TNoCaseSOSStringCollection &list, void *item);

// Runs the finder of the syntax name over the text and adds its entries to the
// stack and the collection; a text already listed (compared without case) gets a
// blank and its start line appended. Returns the finder's count.
int findFunctions(const char *text, uint32_t length, TItemStack &stack, TNoCaseSOSStringCollection &collection,
                  unsigned flags, const char *syntaxName);

// The list of the program: rebuilt (definitions, decorated names) when the file
// name or the change counter differ from those it was built for. The entry count.
int buildFunctionList(const char *text, uint32_t length, const char *fileName, uint32_t changeCount,
                      const char *syntaxName);
// The first entry, in list order, whose lines hold `line`: an unknown end reaches
// the line before the next entry's start (no limit for the last one).
bool functionAtLine(int line, int &start, int &end, const char *&name);
void freeFunctionList();
