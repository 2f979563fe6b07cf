#pragma once
// Putting a text into an input line: what fits of it replaces the line's text.
class TInputLine;

void SetInputLineText(TInputLine *line, const char *text);
