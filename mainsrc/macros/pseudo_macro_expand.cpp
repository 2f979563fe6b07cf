#include "mainsrc/macros/pseudo_macro_expand.h"

#include <map>
#include <memory>
#include <string>

#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "platform/data_files.h"

namespace {

// The pseudo-macros of each syntax definition that names a file of its own, by
// definition name; read the first time they are needed and kept for the run.
struct CollectionDestroyer {
    void operator()(TPMCollection *collection) const { TObject::destroy(collection); }
};
std::map<std::string, std::unique_ptr<TPMCollection, CollectionDestroyer>> definitionMacros;

// The collection of the editor's syntax definition, read on first use; null without a
// definition or when it names no file.
TPMCollection *definitionCollection(const TCEditor &editor)
{
    if (editor.syntaxIndex < 0 || editor.syntaxIndex >= syntaxDefinitionCount())
        return nullptr;
    const SyntaxDefinition *definition = &syntaxDefinitions[size_t(editor.syntaxIndex)];
    if (definition->pseudoMacroFile.empty())
        return nullptr;
    auto &collection = definitionMacros[definition->name];
    if (!collection) {
        collection.reset(new TPMCollection(32, 8));
        parsePseudoMacros(FindDataFile(definition->pseudoMacroFile.c_str()), collection.get());
    }
    return collection.get();
}

PseudoMacro *searchTrigger(TPMCollection *collection, const char *trigger)
{
    ccIndex index;
    if (collection == nullptr || !collection->search(const_cast<char *>(trigger), index))
        return nullptr;
    return static_cast<PseudoMacro *>(collection->at(index));
}

// Deletes the trigger's two bytes before the cursor, keeping the blanks in front of it.
void deleteTrigger(TCEditor &e)
{
    e.commitEditLine();
    char *cursor = e.cursorPointer();
    if (cursor - e.buffer < 2)
        return;
    bool purge = e.DontPurgeSpaces;
    e.DontPurgeSpaces = true;
    e.deleteRange(cursor - 2, cursor, true);
    e.DontPurgeSpaces = purge;
}

// A backspace as the key gives it, without unindenting and leaving any selection
// alone: after a line feed the cursor may stand in the virtual space of the new
// line's indentation, and it takes one column of it; at the start of a line it joins
// the line to the one before.
void plainBackspace(TCEditor &e)
{
    const bool unindents = e.BackspaceUnindents;
    e.BackspaceUnindents = false;
    e.backspaceAtCursor(true);
    e.BackspaceUnindents = unindents;
}

// Bookmarks 7 to 9 as the markers of a body set them: each stands before what is
// typed at it afterwards.
struct BodyMarkers {
    static constexpr int first = 7;
    bool placed[3] = {};
};

void typeCharacter(TCEditor &e, char c, const BodyMarkers &markers)
{
    if (!e.openEditLineAtCursor())
        return;
    const int32_t at = int32_t(e.editCursor - e.editLine);
    bool atCursor[3];
    for (int i = 0; i < 3; ++i)
        atCursor[i] = markers.placed[i] && e.editBookmarks[BodyMarkers::first + i] == at;
    e.insertCharacter(uchar(c), true);
    if (!e.inEdit)
        return;
    for (int i = 0; i < 3; ++i)
        if (atCursor[i])
            e.editBookmarks[BodyMarkers::first + i] = at;
}

} // namespace

PseudoMacro *TCEditor::findPseudoMacro(const char *trigger)
{
    if (PseudoMacro *macro = searchTrigger(pmacrosGlobal, trigger))
        return macro;
    return searchTrigger(definitionCollection(*this), trigger);
}

void TCEditor::expandPseudoMacro(PseudoMacro *macro, bool atTrigger)
{
    if (macro == nullptr || macro->body == nullptr)
        return;
    // The expansion is one undo step, however long its body: undoing it gives back the
    // text and the modes from before it.
    commitEditLine();
    beginUndoRecord();
    const uint32_t savedOptions = packLocalOptions();
    applyLocalOptions(macro->mode, true);
    BodyMarkers markers;
    bool haveFinal = false;
    int32_t finalX = 0, finalY = 0;
    pmacroAutoActions = false;
    if (atTrigger)
        deleteTrigger(*this);
    for (const char *p = macro->body; *p; ++p) {
        if (*p == '\b') {
            plainBackspace(*this);
        } else if (*p == '\n') {
            newLineSmartIndent();
        } else if (*p != '@') {
            typeCharacter(*this, *p, markers);
        } else if (p[1] != 0) {
            char marker = *++p;
            if (marker == '@') {
                typeCharacter(*this, '@', markers);
            } else if (marker == '0') {
                haveFinal = true;
                finalX = cursorX;
                finalY = cursorY;
            } else if (marker >= '1' && marker <= '3') {
                // After a new line the cursor may stand in the virtual space of its
                // indentation: the edit line makes those blanks text, so the mark
                // stands where the next character goes. As a bookmark it follows
                // what the rest of the body changes before it, blanks purged too.
                if (openEditLineAtCursor()) {
                    setBookmark(BodyMarkers::first + (marker - '1'));
                    markers.placed[marker - '1'] = true;
                }
            }
        }
    }
    commitEditLine();
    pmacroAutoActions = true;
    if (haveFinal) {
        gotoPosition(finalX, finalY, true);
        trackCursor(true);
    }
    applyLocalOptions(savedOptions, true);
    storeUndoRecord(undoRewrite);
    update(updateWholeView);
}

void TCEditor::expandCodeAtCursor()
{
    if (readOnly)
        return;
    commitEditLine();
    const char *cursor = cursorPointer();
    if (cursor - buffer < 2)
        return;
    const char trigger[3] = {cursor[-2], cursor[-1], 0};
    expandPseudoMacro(findPseudoMacro(trigger), true);
}

void TCEditor::choosePseudoMacro()
{
    if (readOnly)
        return;
    TPMCollection *list = definitionCollection(*this);
    if (list == nullptr)
        list = pmacrosGlobal;
    if (list == nullptr) {
        editorDialog(edNoPMacrosAvail);
        return;
    }
    PseudoMacroChoice choice{list, 0};
    if (editorDialog(edChoosePMacro, &choice) != answerOK)
        return;
    if (choice.selected < 0 || choice.selected >= list->TStringCollection::getCount())
        return;
    commitEditLine();
    expandPseudoMacro(static_cast<PseudoMacro *>(list->at(choice.selected)), false);
}
