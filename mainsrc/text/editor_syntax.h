#pragma once

#include "mainsrc/text/editor_text.h"
#include "mainsrc/syntax/syntax_choice.h"

// The syntax choice, highlighting kind, default options and line-state rescans of
// one editor. The editor view calls these from its hooks:
//   applyFileVariables(text, length)  -> applyEditorFileVariables(*this, text, length)
//   selectSyntaxDefinition(generic)   -> selectEditorSyntaxDefinition(*this)
// and, after each call that may change highlightKind, installs the formatter of
// that kind (plain for 0).

enum class HighlightChange {
    unchanged,   // same scanner and definition as before
    rescanned,   // a new scanner or definition: every line was rescanned
    unknownKind, // nothing changed, after the box "Unhandled syntax highlighting"
};

// Chooses the highlighting of a freshly loaded text and applies the default
// options of its language and a tab width found in the text. The lock count is
// raised meanwhile; redraws wanted are left in the pending update flags.
void applyEditorFileVariables(EditorText &editor, const char *text, uint32_t length);

// Kinds: 0 none, 1 C/C++, 2 Pascal, 3 Clipper (the definition in effect becomes
// the one that declared that built-in kind), 4 definition-driven (the given
// definition).
HighlightChange setEditorHighlighting(EditorText &editor, int kind, int definition);

// Applies a default-options record: local option bits = (bits & keep) | set; a
// non-zero tab size, indent size and wrap column replace the editor's; with
// markers, a record's column markers replace the editor's list.
void applyDefaultOptions(EditorText &editor, const DefaultOptions &options, bool withMarkers);
// The record of files of no language, column markers excepted; a new editor
// starts with it.
void applyEditorNoneOptions(EditorText &editor);

// Makes the editor's definition the shared current one before its lines are
// scanned or drawn, reading its user words and keywords on first use.
void selectEditorSyntaxDefinition(const EditorText &editor);

// Rescans every line from state 0, storing lengths and states.
void rescanLineStates(EditorText &editor);
// After a whole-text rewrite: ends the text with a NUL, rescans every line, puts
// cursor, selection and the first drawn line at the start, and marks the text
// changed.
void rescanAfterRewrite(EditorText &editor);
// The end state of the line before `line` changed: rescans on from `line`
// (starting at position) while the states differ. True when it rescanned.
bool propagateEditorLineStates(EditorText &editor, uint32_t oldState, uint32_t newState, const char *position,
                               uint32_t line);
// Rescans lines first to last after an edit, then propagates.
void rescanEditorLines(EditorText &editor, uint32_t first, const char *position, uint32_t last);
