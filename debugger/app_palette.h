#pragma once
// The debugger's application palettes: the classic entries 1-63, the colours of
// source windows whose window palette is blue (64-90), cyan (96-122) and grey (128-154),
// and the entries of the debugger's own views from 160 on.
#include <string>

// 202 attribute bytes; the colour and the black-and-white settings share them.
const std::string &DebuggerColourPalette();
// 191 attribute bytes.
const std::string &DebuggerMonochromePalette();
