/*
 * Packs the editor's boolean local options into a bit mask and back, each option at the bit of its
 * place in optionFields. Packing sets every bit whose field is true, so with Overwrite and UseTabs
 * alone set the mask is 1 | 4 = 5. Applying a mask assigns every field but the first directly, and
 * changes Overwrite only through toggleInsMode.
 */
#include <iterator>

#include "mainsrc/text/editor_text.h"

namespace {
// The option fields in the order of their bits in the packed mask.
bool EditorText::*const optionFields[] = {
    &EditorText::Overwrite,        &EditorText::AutoIndent,         &EditorText::UseTabs,
    &EditorText::PersistentBlocks, &EditorText::IntelIndent,        &EditorText::CrossCursorInCol,
    &EditorText::CrossCursorInRow, &EditorText::ShowMatchPair,      &EditorText::ShowMatchPairFly,
    &EditorText::DontWaitForPair,  &EditorText::TransparentSel,     &EditorText::OptimalFill,
    &EditorText::WrapLine,         &EditorText::SeeTabs,            &EditorText::NoInsideTabs,
    &EditorText::TabIndents,       &EditorText::UseIndentSize,      &EditorText::DontPurgeSpaces,
    &EditorText::BackspaceUnindents, &EditorText::ColumnMarkers,
};
} // namespace

uint32_t EditorText::packLocalOptions() const
{
    uint32_t mask = 0;
    for (size_t bit = 0; bit < std::size(optionFields); ++bit)
        if (this->*optionFields[bit])
            mask |= 1u << bit;
    return mask;
}

void EditorText::applyLocalOptions(uint32_t mask, bool recordUndo)
{
    // The loop starts at 1 so that Overwrite is left alone here; switching it through
    // toggleInsMode lets an undo record and the cursor shape follow.
    for (size_t bit = 1; bit < std::size(optionFields); ++bit)
        this->*optionFields[bit] = (mask >> bit) & 1;
    if (bool(mask & loOverwrite) != Overwrite)
        toggleInsMode(recordUndo);
}

void EditorText::toggleInsMode(bool recordUndo)
{
    // The undo entry is added before the mode flips.
    if (recordUndo)
        addUndo(undoInsMode);
    Overwrite = !Overwrite;
    setInsertCursor(Overwrite);
    if (!cursorShowsInsertMode())
        update(updateCursor);
}
