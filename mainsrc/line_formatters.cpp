// Line formatters of the highlighting kinds.
#include "mainsrc/editor_view.h"

void TCEditor::formatLineC(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                           uint32_t state, uint32_t line, int *markers)
{
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
}
void TCEditor::formatLinePascal(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                uint32_t state, uint32_t line, int *markers)
{
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
}
void TCEditor::formatLineClipper(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                 uint32_t state, uint32_t line, int *markers)
{
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
}
void TCEditor::formatLineGeneric(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                 uint32_t state, uint32_t line, int *markers)
{
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
}
