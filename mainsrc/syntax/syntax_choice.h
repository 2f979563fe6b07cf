#pragma once

#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/line_scanners.h"

#include <cstddef>
#include <string>

// Which syntax definition highlights a loaded file and which default options it
// starts with: from an emacs-style mode line, a "Local Variables:" block, the
// interpreter of a "#!" line, the definitions' file-name patterns, or the
// extension. An editor variable ORL_SHL.<name> can redirect each list lookup.
//
// editor_syntax.h applies the choice to an editor.

// Highlighting kinds.
enum HighlightKind { highlightNone = 0, highlightC = 1, highlightPascal = 2, highlightClipper = 3,
                     highlightGeneric = 4 };

// Tab widths found in a file are taken from 1 to this value.
constexpr int largestFileTabWidth = 31;

struct SyntaxChoice {
    int kind = highlightNone;
    int definition = -1;                     // the definition in effect; -1 none
    const DefaultOptions *options = nullptr; // never null after chooseSyntax
    int tabWidth = 0;                        // from the file; 0 when none
};

SyntaxChoice chooseSyntax(const char *fileName, const char *text, std::size_t length);

// The scanner of a highlighting kind (null for none and unknown kinds).
LineScanner scannerForKind(int kind);

// Mode lines ("-*- mode: NAME; tab-width: N -*-") in the first 1000 and the last
// 3000 bytes. Without positions: the number of mode lines, with the mode name and
// tab width of the last one. With positions: 1 at the first mode line that names
// a mode, with the offsets of its two markers; else 0.
constexpr std::size_t modeNameSize = 80;
int parseModeLine(const char *text, std::size_t length, char *modeName, int &tabWidth,
                  std::size_t *start = nullptr, std::size_t *end = nullptr);

// The "Local Variables:" block in the last 3000 bytes: true when found with its
// "End"; the mode name is empty and the tab width 0 when absent.
bool parseLocalVariables(const char *text, std::size_t length, char *modeName, int &tabWidth);

enum SyntaxListKind { listExtensions = 1, listModeNames = 2, listInterpreters = 3 };
bool detectSyntaxByList(const char *name, int &definition, int listKind);
// which: 0 full-name patterns, 1 name patterns.
bool detectSyntaxMode(const char *name, int &definition, int which);

// The extension looked up for a file name ("x.c.gz" and "x.c.bz2" give "c").
std::string fileExtensionForSyntax(const char *fileName);
// The interpreter named on a "#!" first line; empty when none.
std::string scriptInterpreter(const char *text, std::size_t length);

// The mode line this editor would write for a definition: its end-of-line comment
// (or its block comment), " -*- mode:", the first of its mode names and the tab
// width, ended by CR LF. Empty when the definition has no mode names or no comment
// delimiters.
std::string makeModeLine(int definition, int tabSize);
