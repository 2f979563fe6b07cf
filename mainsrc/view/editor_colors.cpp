/*
 * Colour tables of the editor: the names of the 25 colour classes, a class-to-attribute map filled
 * either through a view's palette chain or as the identity, the editor palette that offsets each
 * class into its owner's palette, and a helper that puts a new background under a cell's
 * foreground. Both loaders set editorColorMapLoaded.
 */
#include "mainsrc/view/editor_colors.h"

#include "tvision/palette.h"
#include "tvision/view.h"

const char *const colorClassNames[editorColorClassCount + 1] = {
    "",         "Normal",   "Marked",   "Comment", "Reserved", "Ident",   "Symbol",  "String",  "Integer",
    "Float",    "Octal",    "Hex",      "Char",    "Pre",      "Illegal", "User",    "CPU",     "Break",
    "Symbol2",  "CrossCur", "StatusLi", "MPHighL", "RectSel",  "OddTab",  "EvenTab", "ColMark",
};

uchar editorColorMap[editorColorClassCount + 1];
bool editorColorMapLoaded = false;

void loadEditorColorMap(TView *view)
{
    editorColorMap[0] = 0;
    for (int n = 1; n <= editorColorClassCount; ++n)
        editorColorMap[n] = uchar(view->getColor(ushort(n)));
    editorColorMapLoaded = true;
}

void identityEditorColorMap()
{
    for (int n = 0; n <= editorColorClassCount; ++n)
        editorColorMap[n] = uchar(n);
    editorColorMapLoaded = true;
}

TPalette &editorPalette()
{
    // Index n holds n + 6, so class 1 (index 0) maps to owner entry 6 and class 25 to entry 30.
    static TPalette palette = [] {
        char entries[editorColorClassCount];
        for (int n = 0; n < editorColorClassCount; ++n)
            entries[n] = char(n + 6);
        return TPalette(entries, editorColorClassCount);
    }();
    return palette;
}

uchar withBackground(uchar attr, uchar background)
{
    uchar back = background & 0xF0;
    uchar fore = attr & 0x0F;
    // Example: attribute 0x1E over background 0xE0 has foreground E equal to the new background,
    // so it becomes F, giving 0xEF; foreground F over F0 wraps to 0.
    if (fore == back >> 4)
        fore = (fore + 1) & 0x0F;
    return uchar(back | fore);
}
