#pragma once
// Writes an editor's text as an HTML page that keeps its syntax highlighting.
#include <cstdint>
#include <cstdio>

class TCEditor;

enum HtmlExportFlags : unsigned {
    htmlTitle = 0x1,       // the file name as the title
    htmlBackground = 0x2,  // the editor's background colour for the page
    htmlMonospace = 0x4,   // "Courier New"
    htmlBold = 0x8,
    htmlStyleSheet = 0x10, // HTML 4.01 with one CSS class per colour class; else font tags
    htmlColours = 0x10000, // without it only the characters are written
};

// colours: 16 values 0xRRGGBB, one per text-mode colour number. Stops writing when
// no cell buffer can be had.
void exportEditorHtml(TCEditor &editor, std::FILE *file, const uint32_t colours[16], unsigned flags);
