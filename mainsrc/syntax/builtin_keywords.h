#pragma once
// The reserved-word collections of the built-in highlighters and their lookup
// tables, the user-word lookup, and the number tests of the line formatters.
#include "dialogs/string_collections.h"
#include "mainsrc/syntax/keyword_table.h"

// Filled at start-up by the syntax-highlighting set-up; global user words and the
// Clipper words are never filled in this program and stay null.
extern TNoCaseStringCollection *cReservedWords;
extern TNoCaseStringCollection *pascalReservedWords;
extern TNoCaseStringCollection *globalUserWords;
extern TNoCaseStringCollection *clipperReservedWords;

extern KeywordTable cKeywordTable;
extern KeywordTable pascalKeywordTable;
extern KeywordTable globalUserWordTable;
extern KeywordTable clipperKeywordTable;

// Builds the four tables from the collections that exist, with case (the stored
// words decide); a missing collection leaves an empty table. False when a build
// failed.
bool rebuildKeywordTables();

// Looks a word up among the user words of the definition in effect, or among the
// global user words when that definition has none, by the case rule of the table.
bool findUserWord(const char *text, int length);

// 0 not a valid number, 1 an integer, 2 a floating-point number; `length` gets the
// characters the number (or the invalid token) takes.
int classifyCNumber(const char *text, int available, int &length);
int classifyPascalNumber(const char *text, int available, int &length);
// `text` is at the hex marker's last character: true when hexadecimal digits follow
// and no '.' comes after them; `length` counts the digits.
bool isHexNumber(const char *text, int available, int &length);
