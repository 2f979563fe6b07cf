#pragma once

// Prepares syntax highlighting before the first source window opens: the language
// list, the syntax definitions of "syntaxhl.shl" (the built-in ones when that file
// is missing or defines nothing) and the reserved words of the built-in C/C++ and
// Pascal highlighters. Called once at start-up; everything lives until the end.
void SetupSyntaxHighlighting();
