#pragma once
// The list of the program's functions (those with debugging information), each split
// into return type and name with arguments, sorted by name.

struct FunctionInfo {
    char *name;         // name and argument list, e.g. "count(void)"
    char *symbolName;   // the symbol's name as gdb knows it
    const char *file;   // shared by all records of one file
    char *returnType;   // "static " for file-local functions, then the return type
    int line;           // the symbol's line, 0 when unknown; see ResolveFunctionLine
    const char *fullName = "";   // the file's full name as gdb found it (shared like file)
};

// Rebuilds the list of functions whose names match the regular expression (every
// function for null or ""; none for an invalid expression). The records stay valid until
// the next call.
void ListFunctions(const char *regularExpression, FunctionInfo **array, int *count);
// Splits a declaration at the blank before the function's name (C++ template brackets
// respected) and appends one record; used by ListFunctions.
void AddFunctionInfo(const char *fileName, const char *fullName, const char *symbolName, const char *declaration,
                     int isCplusplus, int line);
// Sets the record's line to the line of the function's start address. gdb keeps a
// symbol's own line in 16 bits, so the line ListFunctions gives is wrong past line 65535.
void ResolveFunctionLine(FunctionInfo *info);
int CompareFunctionInfo(const void *a, const void *b);
// Where the name begins in a declaration such as "static char *label(char *)": after the
// blank before it (blanks inside C++ template brackets do not count) and its '*'/'&'.
unsigned FunctionNameStart(const char *declaration, int isCplusplus);
