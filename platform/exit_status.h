#pragma once
// The status of exit(-1) as the shell sees it: the usage text and an interrupt answered
// with Yes end the program with it.
inline constexpr int ExitStatusMinusOne = 255;
