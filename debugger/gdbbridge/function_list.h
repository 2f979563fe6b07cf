#pragma once
#include <string>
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
// function for null or ""; none for an invalid expression), sorted by name; functions of
// equal names keep gdb's order. The records stay valid until the next call. The
// expression is in the classic syntax of re_comp, matched against gdb's name of the
// function (a C++ name with its namespaces and argument list).
void ListFunctions(const char *regularExpression, FunctionInfo **array, int *count);
// Why ListFunctions refuses the expression, in the regular-expression library's words;
// empty when it is valid.
std::string FunctionExpressionError(const char *regularExpression);
// Splits a declaration into return type and name with arguments and appends one record;
// used by ListFunctions. A C++ declaration that ends with the symbol's name is split
// before that name, any other at the blank before the name (C++ template brackets
// respected).
void AddFunctionInfo(const char *fileName, const char *fullName, const char *symbolName, const char *declaration,
                     int isCplusplus, int line);
// Sets the record's line to the line of the function's start address. gdb keeps a
// symbol's own line in 16 bits, so the line ListFunctions gives is wrong past line 65535.
void ResolveFunctionLine(FunctionInfo *info);
int CompareFunctionInfo(const void *a, const void *b);
// Where the name begins in a declaration such as "static char *label(char *)": after the
// blank before it (blanks inside C++ template brackets do not count) and its '*'/'&'.
unsigned FunctionNameStart(const char *declaration, int isCplusplus);
