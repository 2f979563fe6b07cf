/*
 * Moves the editor's class-wide option defaults to and from the global options dialog record, and
 * applies such a record to a single editor. A table pairs each plain option bit with its member in
 * the defaults and in an editor, so packing and unpacking is one loop each way. The two class-wide
 * bits, keep-cursor-on-paste and scroll lock, are handled apart. Sizes and markers travel as short
 * texts: fillGlobalOptions prints them, and one template parses and clamps them for both the
 * defaults and an editor. globalOptionsDialog runs fill, the dialog and store in that order.
 */
#include "mainsrc/options/editor_global_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mainsrc/text/editor_flags.h"
#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/options/editor_option_streams.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_view.h"

namespace {

// The record's bits that are plain options, in the defaults and in an editor.
struct OptionField {
    uint32_t bit;
    bool EditorOptionDefaults::*defaults;
    bool EditorText::*editor;
};

// goKeepCursorOnPaste and goScrollLockScrolls are absent here because they are not per-editor
// members.
const OptionField optionFields[] = {
    {goAutoIndent, &EditorOptionDefaults::AutoIndent, &EditorText::AutoIndent},
    {goUseTabs, &EditorOptionDefaults::UseTabs, &EditorText::UseTabs},
    {goPersistentBlocks, &EditorOptionDefaults::PersistentBlocks, &EditorText::PersistentBlocks},
    {goIntelIndent, &EditorOptionDefaults::IntelIndent, &EditorText::IntelIndent},
    {goCrossCursorInCol, &EditorOptionDefaults::CrossCursorInCol, &EditorText::CrossCursorInCol},
    {goCrossCursorInRow, &EditorOptionDefaults::CrossCursorInRow, &EditorText::CrossCursorInRow},
    {goShowMatchPair, &EditorOptionDefaults::ShowMatchPair, &EditorText::ShowMatchPair},
    {goShowMatchPairFly, &EditorOptionDefaults::ShowMatchPairFly, &EditorText::ShowMatchPairFly},
    {goDontWaitForPair, &EditorOptionDefaults::DontWaitForPair, &EditorText::DontWaitForPair},
    {goTransparentSel, &EditorOptionDefaults::TransparentSel, &EditorText::TransparentSel},
    {goOptimalFill, &EditorOptionDefaults::OptimalFill, &EditorText::OptimalFill},
    {goWrapLine, &EditorOptionDefaults::WrapLine, &EditorText::WrapLine},
    {goSeeTabs, &EditorOptionDefaults::SeeTabs, &EditorText::SeeTabs},
    {goNoInsideTabs, &EditorOptionDefaults::NoInsideTabs, &EditorText::NoInsideTabs},
    {goTabIndents, &EditorOptionDefaults::TabIndents, &EditorText::TabIndents},
    {goUseIndentSize, &EditorOptionDefaults::UseIndentSize, &EditorText::UseIndentSize},
    {goDontPurgeSpaces, &EditorOptionDefaults::DontPurgeSpaces, &EditorText::DontPurgeSpaces},
    {goBackspaceUnindents, &EditorOptionDefaults::BackspaceUnindents, &EditorText::BackspaceUnindents},
    {goColumnMarkers, &EditorOptionDefaults::ColumnMarkers, &EditorText::ColumnMarkers},
};

// A number field of the record; 0 when it holds no number.
uint32_t fieldValue(const char *field, size_t size)
{
    // The record's text fields need not end in a NUL, so at most 7 bytes go into a zeroed buffer
    // that keeps one. For example "12" gives 12, while " -3" or "ab" give 0.
    char text[8] = {};
    std::memcpy(text, field, std::min(size, sizeof text - 1));
    long value = std::strtol(text, nullptr, 10);
    return value > 0 ? uint32_t(value) : 0;
}

// Sizes and column markers of the record, within their limits, into the defaults or
// an editor.
template <typename Options>
void storeSizesAndMarkers(Options &target, const GlobalOptionsRecord &record)
{
    // A zero or unparsable tab or indent size becomes 1; the wrap column is held between 8 and
    // maxLineLength, so "3" gives 8.
    target.TabSize = std::max<uint32_t>(fieldValue(record.tabSize, sizeof record.tabSize), 1);
    target.IndentSize = std::max<uint32_t>(fieldValue(record.indentSize, sizeof record.indentSize), 1);
    target.WrapCol = std::clamp<uint32_t>(fieldValue(record.wrapColumn, sizeof record.wrapColumn), 8,
                                          EditorText::maxLineLength);
    // The marker field may use all its bytes, so the copy gets one extra zero byte to end it
    // before parsing.
    char markers[sizeof record.columnMarkers + 1] = {};
    std::memcpy(markers, record.columnMarkers, sizeof record.columnMarkers);
    // target owns its marker array: the old one is freed before the parsed list replaces it.
    delete[] target.ColMarkersArray;
    target.ColMarkersArray = colMarkersFromText(markers);
}

// Whether tabs are used with the one combination that keeps them consistent.
bool tabsNeedAttention(uint32_t bits)
{
    // Tabs need no attention only when, of these bits, exactly AutoIndent, OptimalFill and
    // NoInsideTabs are set. For example UseTabs with AutoIndent alone gives true, since
    // OptimalFill and NoInsideTabs are missing.
    const uint32_t relevant = goAutoIndent | goIntelIndent | goOptimalFill | goNoInsideTabs | goTabIndents |
                              goUseIndentSize | goBackspaceUnindents;
    return (bits & goUseTabs) && (bits & relevant) != (goAutoIndent | goOptimalFill | goNoInsideTabs);
}

} // namespace

void fillGlobalOptions(GlobalOptionsRecord &record)
{
    const EditorOptionDefaults &defaults = EditorText::classDefaults;
    // The loop only sets bits, so the word starts from zero.
    record.options = 0;
    for (const OptionField &field : optionFields)
        if (defaults.*field.defaults)
            record.options |= field.bit;
    if (TCEditor::keepCursorOnPaste)
        record.options |= goKeepCursorOnPaste;
    if (editorFlags & efScrollLockScrolls)
        record.options |= goScrollLockScrolls;
    // snprintf cuts to the 3-byte field, so a size of 120 shows as "12"; the 6-byte wrap field
    // holds up to five digits.
    std::snprintf(record.tabSize, sizeof record.tabSize, "%2u", defaults.TabSize);
    std::snprintf(record.indentSize, sizeof record.indentSize, "%2u", defaults.IndentSize);
    std::snprintf(record.wrapColumn, sizeof record.wrapColumn, "%3u", defaults.WrapCol);
    colMarkersToString(defaults.ColMarkersArray, record.columnMarkers, sizeof record.columnMarkers);
}

// The inverse of fillGlobalOptions: each table bit sets or clears its default, and the scroll-lock
// bit maps onto efScrollLockScrolls in editorFlags.
void storeGlobalOptions(const GlobalOptionsRecord &record)
{
    EditorOptionDefaults &defaults = EditorText::classDefaults;
    for (const OptionField &field : optionFields)
        defaults.*field.defaults = (record.options & field.bit) != 0;
    TCEditor::keepCursorOnPaste = (record.options & goKeepCursorOnPaste) != 0;
    if (record.options & goScrollLockScrolls)
        editorFlags |= efScrollLockScrolls;
    else
        editorFlags &= ~efScrollLockScrolls;
    storeSizesAndMarkers(defaults, record);
}

void globalOptionsDialog()
{
    GlobalOptionsRecord record;
    fillGlobalOptions(record);
    if (TCEditor::editorDialog(edGlobalOptions, &record) == 0)
        return;
    storeGlobalOptions(record);
    // Checked on the bits just stored, after the new defaults are in place.
    if (tabsNeedAttention(record.options))
        HostEditorRequest(6);
}

// Only the table bits, sizes and markers reach the editor; the record's two class-wide bits are
// not read here.
void applyGlobalOptionsToEditor(TCEditor &editor, const GlobalOptionsRecord &record)
{
    // setHighlighting is re-run, with the editor's own kind and syntax, only when TransparentSel
    // flipped.
    const bool transparentBefore = editor.TransparentSel;
    for (const OptionField &field : optionFields)
        editor.*field.editor = (record.options & field.bit) != 0;
    storeSizesAndMarkers(editor, record);
    if (editor.TransparentSel != transparentBefore)
        editor.setHighlighting(int(editor.highlightKind), editor.syntaxIndex);
    editor.update(updateWholeView);
}
