#pragma once
// The editor view: one text of CR LF lines with its cursor, selection, undo ring and
// the display state of a syntax-highlighted window.
#include "mainsrc/editor_dialog.h"
#include "mainsrc/editor_text.h"
#include "tvision/indicator.h"
#include "tvision/view.h"

class TScrollBar;
class TCollection;
class TCEditor;

// The view classes of the editor family sit on this layer over TView.
class TViewPlus : public TView {
public:
    using TView::TView;
};

// The line:column indicator of an editor window; it knows its editor.
class TSIndicator : public TIndicator {
public:
    using TIndicator::TIndicator;
    TCEditor *editor = nullptr;
};

class TCEditor : public TViewPlus, public EditorText {
public:
    // A line formatter fills the cells of one line (two bytes per cell: character,
    // attribute) from the line's text, its stored state and the base colours.
    using LineFormatter = void (TCEditor::*)(ushort *cells, uint32_t lineOffset, int count, ushort colors,
                                             uint32_t lineLength, uint32_t state, uint32_t line, int *markers);

    TCEditor(const TRect &bounds, TScrollBar *hScrollBar, TScrollBar *vScrollBar, TSIndicator *indicator,
             const char *fileName, bool readOnly);
    ~TCEditor() override;

    void shutDown() override;
    bool valid(ushort command) override;
    // Writes the text to its file; false when it was not saved.
    virtual bool save() { return false; }

    void setInsertCursor(bool overwrite) override { setState(sfCursorIns, overwrite); }
    void applyFileVariables(const char *text, uint32_t length) override;
    void applyNoneOptions() override;
    void selectSyntaxDefinition(int generic) override;

    // The question callback shared by every editor.
    static inline TEditorDialog &editorDialog = ::editorDialog;

    TScrollBar *hScrollBar;
    TScrollBar *vScrollBar;
    TSIndicator *indicator;
    LineFormatter formatLine = nullptr; // the plain formatter until highlighting installs one
    int32_t crossCol = 0, crossRow = 0;
    uchar crossSave[300] = {};
    int32_t crossColHeight, crossRowWidth;
    bool crossColSaved = false, crossRowSaved = false;
    int32_t statusAtBottom = 0;
    uint32_t lineMarkStart = 0, lineMarkEnd = 0;
    TPoint pairCursor, pairMatch;
    TPoint pairShownCursor, pairShownMatch;
    uchar pairSavedAttr[2] = {};
    TCollection *markedLines = nullptr;
};
