#pragma once

// Prepares syntax highlighting before the first source window opens: the language
// list, the syntax definitions of "syntaxhl.shl" (the built-in ones when that file
// is missing or defines nothing) and the reserved words of the built-in C/C++ and
// Pascal highlighters. Called once at start-up; a later call replaces (and frees)
// what the previous one set up.
void SetupSyntaxHighlighting();
