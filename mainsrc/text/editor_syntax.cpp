/*
 * Connects one editor to the shared syntax machinery. It picks the editor's highlighting kind and
 * line scanner, makes the editor's definition the shared current one, applies default-option
 * records and runs the scanners over the editor's buffer through EditorLineStates. lastSelection
 * remembers what was selected last, so a repeated selection does nothing. Full and ranged rescans
 * select the definition before scanning. Changing the highlighting only marks line states unknown;
 * lines are scanned again later, when they are needed.
 */
#include "mainsrc/text/editor_syntax.h"

#include <algorithm>

#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/user_words.h"
#include "mainsrc/text/editor_notices.h"

namespace {

// The editor's line table as the rescans see it.
// Rescans stop at the first line whose state is not known yet: it is scanned from the
// right state when it is first needed.
struct EditorLineStates {
    const EditorText &editor;
    LineTable &table;
    // Reports no more lines than have known states: 100 lines with 40 states known give 40.
    int lineCount() const { return int(std::min(table.count, table.statesKnown)); }
    uint32_t lineState(int line) const { return editor.lineState(uint32_t(line)); }
    void setLine(int line, uint32_t length, uint32_t state)
    {
        table.setLine(uint32_t(line), uint16_t(length), state);
    }
};

const char *textEnd(const EditorText &editor)
{
    return editor.buffer + editor.bufLen;
}

// What the shared current definition was last selected for.
struct Selection {
    uint32_t genericSyntax = 0, kind = 0;
    int syntaxIndex = -1;
    const SyntaxDefinition *selected = nullptr;
} lastSelection;

// Copies the columns into a new array ended by -1: {8, 72} becomes {8, 72, -1}. The editor's
// ColMarkersArray takes it and is freed with delete[].
int *markerListOf(const std::vector<int> &columns)
{
    int *list = new int[columns.size() + 1];
    for (std::size_t i = 0; i < columns.size(); ++i)
        list[i] = columns[i];
    list[columns.size()] = -1;
    return list;
}

} // namespace

void selectEditorSyntaxDefinition(const EditorText &editor)
{
    // The definition in effect is part of the key: two built-in kinds can be
    // declared by several definitions, each with its own user words.
    bool same = lastSelection.selected != nullptr && lastSelection.selected == currentSyntaxDefinition &&
                lastSelection.genericSyntax == editor.genericSyntax && lastSelection.kind == editor.highlightKind &&
                lastSelection.syntaxIndex == editor.syntaxIndex;
    // A repeated selection, or an index outside the definition table, leaves the current
    // definition as it was.
    if (same || editor.syntaxIndex < 0 || editor.syntaxIndex >= syntaxDefinitionCount())
        return;
    SyntaxDefinition &definition = syntaxDefinitions[editor.syntaxIndex];
    // User words and keywords are each read once per definition, on its first selection.
    if ((definition.flagsA & shlUserWordsLoaded) == 0)
        LoadUserWords(definition, editor.syntaxIndex);
    if (!definition.keywordsLoaded)
        loadDefinitionKeywords(definition);
    currentSyntaxDefinition = &definition;
    lastSelection = {editor.genericSyntax, editor.highlightKind, editor.syntaxIndex, &definition};
}

void rescanLineStates(EditorText &editor)
{
    selectEditorSyntaxDefinition(editor);
    // Clearing the table makes every line scan from state 0.
    editor.lineTable.clear();
    EditorLineStates lines{editor, editor.lineTable};
    scanAllLines(editor.scanLine, editor.buffer, textEnd(editor), lines);
}

void rescanAfterRewrite(EditorText &editor)
{
    editor.buffer[editor.bufLen] = '\0';
    rescanLineStates(editor);
    editor.lastLine = editor.lineTable.count - 1;
    editor.limit.y = editor.bufLen == 0 ? 0 : int(editor.lineTable.count);
    editor.curLineStart = editor.buffer;
    editor.cursorX = editor.cursorY = 0;
    editor.blockStart = editor.blockEnd = 0;
    // Cursor, selection, bookmarks and the first drawn line return to the start, because offsets
    // into the old text no longer apply.
    for (uint32_t &mark : editor.bookmarks)
        mark = 0;
    editor.drawStart = 0;
    editor.drawLine = 0;
    editor.delta.y = 0;
    editor.modified = true;
    ++editor.changeCount;
}

bool propagateEditorLineStates(EditorText &editor, uint32_t oldState, uint32_t newState, const char *position,
                               uint32_t line)
{
    EditorLineStates lines{editor, editor.lineTable};
    return propagateLineStates(editor.scanLine, oldState, newState, position, textEnd(editor), int(line), lines);
}

void rescanEditorLines(EditorText &editor, uint32_t first, const char *position, uint32_t last)
{
    selectEditorSyntaxDefinition(editor);
    EditorLineStates lines{editor, editor.lineTable};
    rescanLines(editor.scanLine, int(first), position, int(last), textEnd(editor), lines);
}

HighlightChange setEditorHighlighting(EditorText &editor, int kind, int definition)
{
    switch (kind) {
    case highlightNone:
        editor.highlightKind = highlightNone;
        editor.syntaxIndex = -1;
        return HighlightChange::unchanged;
    case highlightC:
    case highlightPascal:
    case highlightClipper: {
        editor.highlightKind = uint32_t(kind);
        // A built-in kind takes its definition index from internalSyntaxIndex. When its scanner is
        // already installed, the result is unchanged and the known states stay valid.
        editor.syntaxIndex = internalSyntaxIndex[kind];
        LineScanner scanner = scannerForKind(kind);
        if (editor.scanLine == scanner)
            return HighlightChange::unchanged;
        editor.scanLine = scanner;
        break;
    }
    case highlightGeneric:
        editor.highlightKind = highlightGeneric;
        editor.syntaxIndex = definition;
        // Kind 4 counts as unchanged only when both the scanner and the generic definition number
        // match.
        if (editor.scanLine == scanLineGeneric && editor.genericSyntax == uint32_t(definition))
            return HighlightChange::unchanged;
        editor.genericSyntax = uint32_t(definition);
        editor.scanLine = scanLineGeneric;
        break;
    default:
        // An unknown kind leaves the kind, index and scanner as they were.
        editorNotices().messageBox(EditorNotices::error, "Unhandled syntax highlighting");
        return HighlightChange::unknownKind;
    }
    // Every scanner ends a line at its LF: the lengths stay, the states are scanned anew
    // as lines are needed.
    editor.lineTable.statesKnown = 0;
    return HighlightChange::rescanned;
}

void EditorText::setHighlighting(int kind, int definition) { setEditorHighlighting(*this, kind, definition); }

void applyDefaultOptions(EditorText &editor, const DefaultOptions &options, bool withMarkers)
{
    // Worked example: bits 0b1010, keep 0b0011, set 0b0100 give (0b1010 & 0b0011) | 0b0100 =
    // 0b0110. Overwrite goes through applyLocalOptions without an undo record.
    editor.applyLocalOptions((editor.packLocalOptions() & options.keepMask) | options.setMask, false);
    if (options.tabSize != 0) {
        editor.TabSize = options.tabSize;
        // A new tab size changes every line's columns, so the whole view is redrawn.
        editor.update(updateWholeView);
    }
    if (options.indentSize != 0)
        editor.IndentSize = options.indentSize;
    if (options.wrapColumn != 0)
        editor.WrapCol = options.wrapColumn;
    // A record with no column markers keeps the editor's own list.
    if (withMarkers && !options.columnMarkers.empty()) {
        delete[] editor.ColMarkersArray;
        editor.ColMarkersArray = markerListOf(options.columnMarkers);
    }
}

void applyEditorNoneOptions(EditorText &editor)
{
    applyDefaultOptions(editor, noneDefaultOptions(), false);
}

void applyEditorFileVariables(EditorText &editor, const char *text, uint32_t length)
{
    // The lock stays raised across the highlighting and option changes; their redraws are gathered
    // and left pending until unlock.
    ++editor.lockCount;
    uint32_t tabSizeBefore = editor.TabSize;
    editor.syntaxIndex = -1;

    SyntaxChoice choice = chooseSyntax(editor.fileName, text, length);
    editor.setHighlighting(choice.kind, choice.definition);
    // Whatever setHighlighting stored, syntaxIndex ends as the chosen definition.
    editor.syntaxIndex = choice.definition;
    applyDefaultOptions(editor, *choice.options, true);
    // The width is compared with the tab size from before this call. A width equal to it therefore
    // leaves in place whatever size applyDefaultOptions set.
    if (choice.tabWidth > 0 && uint32_t(choice.tabWidth) != tabSizeBefore) {
        editor.TabSize = uint32_t(choice.tabWidth);
        editor.update(updateWholeView);
    }
    editor.unlock();
}
