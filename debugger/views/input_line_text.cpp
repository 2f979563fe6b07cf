/*
 * Copies up to maxLen characters of text, or none for null, into the line, then redraws it.
 */
#include "debugger/views/input_line_text.h"

#include "tvision/input_line.h"

#include <cstring>

void SetInputLineText(TInputLine *line, const char *text)
{
    std::strncpy(line->data, text ? text : "", size_t(line->maxLen));
    line->data[line->maxLen] = '\0';
    line->selectAll(false);
    line->drawView();
}
