#pragma once
// Finders that list the functions, procedures, sections or labels of a text, one
// finder per language, each with the line where an entry starts and, where the
// language shows it, where it ends. Lines count from 1.
#include <cstdint>
#include <functional>

enum FunctionFinderFlags : unsigned {
    ffDefinitions = 1, // definitions with bodies; clear: prototypes (C/C++ only)
    ffDecorate = 2,    // names carry their class or kind
};

// Receives the entry text, its length + 1, the start line and the end line (-1
// when unknown).
using FunctionAdd = std::function<void(const char *text, unsigned size, int startLine, int endLine)>;
// Runs over the text once; returns the number of entries added.
using FunctionFinder = int (*)(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);

int findCFunctions(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);
int findClipperRoutines(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);
int findPerlSubs(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);
int findPhpFunctions(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);
int findTexinfoSections(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);
int findAsmLabels(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);
int findSyntaxFileEntries(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add);

// The finder of a syntax definition's name (compared exactly); C/C++ for any other
// name or none.
FunctionFinder finderForSyntax(const char *syntaxName);
