#pragma once
// Basic types shared by the whole library.
#include <cstddef>
#include <cstdint>

using uchar = unsigned char;
using ushort = unsigned short;
using ulong = unsigned long;
using Boolean = bool;
constexpr bool False = false;
constexpr bool True = true;

// Colour attribute of one screen cell: low nibble foreground, high nibble background.
using TColorAttr = uchar;
