#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
// The editor view: one text of CR LF lines with its cursor, selection, undo ring and
// the display state of a syntax-highlighted window.
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_text.h"
#include "mainsrc/view/editor_macro.h"
#include "tvision/indicator.h"
#include "tvision/view.h"

class TScrollBar;
class TCollection;
class TCEditor;
struct PseudoMacro;
struct TextEdits;

// The view classes of the editor family sit on this layer over TView.
class TViewPlus : public TView {
public:
    using TView::TView;
};

// The line:column indicator of an editor window; it knows its editor.
class TSIndicator : public TIndicator {
public:
    using TIndicator::TIndicator;
    void draw() override; // edit_window.cpp
    TCEditor *editor = nullptr;

    // Streaming (editor_streaming.cpp): the indicator's fields; the editor tells it
    // who it reports when it is read.
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TSIndicator(StreamableInit);
    const char *streamableName() const override { return name; }
};

// An item of an editor's marked lines: line n drawn with the background of "Break"
// (kind 2) or "CPU" (kind 3).
struct MarkedLine {
    uint32_t word;
    uint32_t line;
    uint32_t kind;
};

class TCEditor : public TViewPlus, public EditorText {
public:
    // A line formatter fills the cells of one line (two bytes per cell: character,
    // attribute) from the line's text, its stored state and the base colours.
    using LineFormatter = void (TCEditor::*)(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors,
                                             uint32_t lineLength, uint32_t state, uint32_t line, int *markers);

    TCEditor(const TRect &bounds, TScrollBar *hScrollBar, TScrollBar *vScrollBar, TSIndicator *indicator,
             const char *fileName, bool readOnly);
    ~TCEditor() override;

    void shutDown() override;
    bool valid(ushort command) override;
    // ---- saving (editor_save.cpp) -------------------------------------------------
    // Writes the text to its file; false when it was not saved.
    virtual bool save();
    bool saveFile(bool lfOnlyRequest, bool forceCrLf, bool keepTime);
    bool saveAs(bool lfOnlyRequest, bool forceCrLf);
    bool saveSameTime();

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
    std::vector<uchar> crossSave; // the column's attributes, then the row's
    int32_t crossColHeight, crossRowWidth;
    bool crossColSaved = false, crossRowSaved = false;
    int32_t statusAtBottom = 0;
    uint32_t lineMarkStart = 0, lineMarkEnd = 0;
    // Where the last replacement left the cursor, and the text's change count then.
    uint32_t replacedUpTo = UINT32_MAX, changeCountAtReplace = 0;
    TPoint pairCursor, pairMatch;
    TPoint pairShownCursor, pairShownMatch;
    uchar pairSavedAttr[2] = {};
    TCollection *markedLines = nullptr;

    // ---- drawing and update (editor_draw.cpp) --------------------------------------
    void update(uint8_t flags) override;
    void unlock() override;
    void doUpdate();
    void draw() override;
    void drawLines(int first, int count, uint32_t lineOffset);
    void syncDrawStart();
    TPalette &getPalette() const override;
    void changeBounds(const TRect &bounds) override;
    void setState(ushort aState, bool enable) override;
    void setStatusMessage(const char *text);
    void crossCursor();
    // Installs a collection of MarkedLine items and redraws the lines whose mark
    // changed; returns the previous collection, which the caller then owns.
    TCollection *setMarkedLines(TCollection *lines);
    // The formatter in effect: formatLine, else the one of the highlighting kind.
    LineFormatter lineFormatter() const;
    // The formatter of the highlighting kind (plain for 0).
    LineFormatter kindFormatter() const;
    void formatLinePlain(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                         uint32_t state, uint32_t line, int *markers);
    void formatLineC(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                     uint32_t state, uint32_t line, int *markers);
    void formatLinePascal(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                          uint32_t state, uint32_t line, int *markers);
    void formatLineClipper(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                           uint32_t state, uint32_t line, int *markers);
    void formatLineGeneric(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                           uint32_t state, uint32_t line, int *markers);

    // ---- cursor motion (editor_motion.cpp) ---------------------------------------
    void gotoPosition(int32_t column, int32_t line, bool recordUndo);
    // The cursor goes to line (1-based); recordUndo false for a move the user did not make.
    void gotoLine(int32_t line, bool highlight, bool recordUndo = true);
    void trackCursor(bool centre);
    void scrollTo(int32_t column, int32_t line);
    void moveDown(uint32_t lines);
    void moveUp(uint32_t lines);
    void pageDown(uint32_t lines);
    void pageUp(uint32_t lines);
    void moveToTextEnd();
    void moveToOffset(uint32_t offset);
    void advanceCursor(const char *from, const char *to);
    bool moveToFirstNonBlank();
    // A new heap string (delete[]) with the word at the cursor, or null.
    char *wordUnderCursor(uint32_t maxLength, unsigned flags);
    // The character n bytes after the start of the word last taken by
    // wordUnderCursor, or -1 at or beyond the end of its text.
    static int pipedEditorChar(uint32_t n);
    char *expressionAtCursor(uint32_t maxLength);
    void pushCursorPosition();
    bool popCursorPosition();
    // Runs one cursor-motion command; false when the number is none of them. `motion`
    // tells whether the steps after a command treat it as a cursor motion.
    bool runMotionCommand(ushort command, bool &centre, bool &motion);
    bool runOtherPositionCommand(ushort command, bool &centre);
    static void forgetPipedWordSource(const TCEditor *editor);
    void wordRight();
    void wordLeft();

    // ---- events (editor_events.cpp) ----------------------------------------------
    void handleEvent(TEvent &event) override;
    // Whether the editor is in the middle of an event: what it runs (a macro) may ask
    // for its window to close, which must then wait for the event to end.
    bool handlingEvent() const { return eventDepth > 0; }
    void handleKey(TEvent &event);
    void handleMouse(TEvent &event);
    void moveCursorToClick(TPoint where, unsigned flags);
    void selectWordAtCursor();
    void checkScrollBar(TEvent &event, TScrollBar *bar, int &value);

    // ---- commands (editor_dispatch.cpp) ------------------------------------------
    bool handleCommand(ushort command);
    virtual void updateCommands(bool rebuild);
    virtual void updateRectCommands();
    static void disableEditorCommands(TCommandSet &commands);
    void enableIfActive(ushort command, bool enable);
    bool rectangleShown() const;
    // Closes one level of undo grouping opened by ++undoGroup.
    void endUndoGroup();
    // The general steps around a command (undo group, lock, keeping the cursor in
    // view, selection, bracket highlight); false when the number is not handled here.
    bool runCommand(ushort command, bool cursorWasVisible);
    void runStateCommand(ushort command);
    void runBracketCommand(ushort command);
    void playMacro();
    // Inserts the recorded macro at the cursor as macro-language text.
    void generateMacroCode();
    // Asks the host for this editor's local options and applies the answer.
    void setLocalOptions();
    static TCommandSet editorCommandSet;
    static EditorMacro recordedMacro;

    // ---- brackets (bracket_match.cpp) --------------------------------------------
    bool updateMatchPairHighlight();
    int64_t findCloseForward(char open, char close, int32_t &column, int32_t &line, const char *start = nullptr);
    int64_t findOpenBackward(char open, char close, int32_t &column, int32_t &line, const char *start = nullptr);
    int64_t findEnclosingClose(char open, char close);
    int64_t findEnclosingOpen(char open, char close);
    // The context of the text at an offset for bracket pairing (0 without highlighting).
    uint32_t pairContext(uint32_t offset) const;
    // The contexts of places of one line (ascending), in one pass over the line.
    void contextsOf(const std::vector<const char *> &places, uint32_t line, const char *lineStart,
                    std::vector<uint32_t> &contexts) const;
    // Walks from `from` (forward) or from the byte before it (backward) to the
    // `target` bracket that closes the nesting, counting `nest` brackets of the
    // same context; its offset, or -1. Each line crossed is read once more to
    // find the contexts of its brackets.
    int64_t searchPartner(char nest, char target, const char *from, bool forward, uint32_t context,
                          int32_t &column, int32_t &line);
    // Forgets the last on-the-fly check (after a deletion).
    static void forgetMatchPairCheck();
    // Enters a typed character at the cursor of the edit line.
    void insertCharacter(uchar ch, bool recordUndo);
    // Before a character is overwritten: the bytes after the first of the character at
    // the edit line's cursor go, so that it is replaced whole.
    void dropCharacterTail(bool recordUndo);
    // Where a typed TAB ends when it is entered as blanks.
    uint32_t typedTabTarget() const;
    // Moves the word being typed past the wrap column to a new line.
    void wrapTypedWord();
    bool splitLineAt(uint32_t column) override;
    // Highlights the partner of a typed bracket, or says where it is or that there
    // is none.
    void reportBracketPartner(char typed);

    // ---- HTML export (html_export.cpp): colours are 16 values 0xRRGGBB, flags those
    // of HtmlExportFlags.
    void exportHtml(std::FILE *file, const uint32_t *colours, unsigned flags);

    // ---- text changes (editor_insert.cpp, editor_delete.cpp) ------------------------
    // Every change of the text passes through these, except the commands that rewrite
    // bytes in place (case conversion, block indentation, compacting, expanding tabs):
    // they keep the line table themselves and record one rewrite (beginUndoRecord,
    // storeUndoRecord), or forget the history when the whole text changed length. On a
    // read-only editor they do nothing.
    // False when nothing was deleted: read-only, an empty range, or a joined line
    // longer than a line may be (question 26 was asked).
    bool deleteRange(char *start, char *end, bool recordUndo);
    void deleteSelection();
    // Deletes the selection when `selection` is set and one exists, else [start, end).
    void deleteSelectionOrRange(bool selection, uint32_t start, uint32_t end);
    void deleteInEditLine(char *start, char *end, int32_t newColumn);
    // Makes the planned edits of `plan` from its edit `first` on in one go, the edits
    // before it being made already; one undo record. The cursor goes behind the last
    // replacement. False when nothing changed (read-only, or no room).
    bool applyEdits(const TextEdits &plan, size_t first = 0);
    // Inserts `length` bytes from base + offset at the cursor (the source may lie in the
    // buffer itself). False on a read-only editor or when the buffer cannot grow.
    bool insertText(const char *base, uint32_t offset, uint32_t length, bool recordUndo, bool selectInserted,
                    bool moveCursor);
    bool insertAtCursor(const char *text, uint32_t length, bool selectInserted);
    void fillToColumn(uint32_t count, uint32_t startColumn, bool allowTabs);
    // Replaces the tabs of a line that straddle or lie inside [column, column + width)
    // by blanks. 1 when the line ends before column + width (position: after its last
    // non-blank, or null when it ends before the column), else 0 (position: at column).
    int expandTabsInColumns(char *lineStart, uint32_t column, uint32_t width, char *&position);
    void setSelect(uint32_t newStart, uint32_t newEnd, bool cursorAtStart);
    // Replaces the tabs of the cursor line (starting at lineOffset) that reach past
    // `column` and start before `right` by the blanks they stand for, in one edit
    // (recorded for undo when undoEnabled is set); a line that would grow too long keeps
    // them.
    void replaceTabsByBlanks(uint32_t lineOffset, uint32_t column, uint32_t right);
    // Pastes leave the cursor in place unless the caller moves it.
    static bool keepCursorOnPaste;
    // The editor that holds the clipboard text (null when there is none).
    static TCEditor *clipboardEditor;

    // ---- undo and redo (editor_undo_replay.cpp) ------------------------------------
    // One record taken back or made again; false when its change was refused and
    // nothing changed.
    bool undoOne();
    bool redoOne();
    // Undoes the current record with the rest of its group (the undo command).
    void undoWholeGroup();
    void redo();
    void restoreUndoState(const UndoRecord &record, bool before);
    enum class Replay { done, unhandled, refused };
    // The change of a record taken back or made again: unhandled for a type without
    // one, refused when the text could not take it (and did not change).
    Replay replayRecord(const UndoRecord &record, bool forwards);
    // Replaces removeLength bytes at offset by text, exactly (no blanks purged, no fill),
    // all or nothing: false when the text did not change.
    bool spliceText(uint32_t offset, uint32_t removeLength, const char *text, uint32_t length);
    // The lines a rectangle's record covers (kept by saveLines), put back as they were
    // before the change (forwards false) or after it; false when the text could not
    // take them (and did not change).
    bool restoreLines(const UndoRecord &record, bool forwards);
    // Inserts text at a byte offset, without recording; false when nothing was inserted.
    bool insertAtOffset(uint32_t offset, const char *text, uint32_t length);
    void deleteBeforeCursor(uint32_t count);
    void deleteAtCursor(uint32_t count);
    // ---- selection, blocks, bookmarks, rectangles (editor_blocks.cpp) --------------
    // The byte offset of the cursor (inside the edit line too), cut to the text.
    uint32_t cursorByteOffset() const;
    void startSelectingAt(uint32_t offset);
    // The selection becomes the range between selAnchor and the cursor, in order.
    void stretchSelection();
    void selectLine(bool record);
    void alignBlockStart();
    void setBookmark(int n);
    void gotoBookmark(int n);
    void copyBlock();
    void moveBlock();
    // Inserts a file asked for, selected, at the cursor.
    void readBlock();
    // The text of a file as the loader reads it: CR LF line ends, a NUL warned about;
    // false (the loader has said why) when it could not be read.
    static bool loadFileText(const char *name, std::string &text);
    // Writes the selection to a file asked for; false when nothing was written.
    bool writeBlock();
    // Copies the shown rectangle into rectCopy: a 24-byte header (x1, y1, x2, y2),
    // then its rows, tabs and missing columns as blanks.
    void copyRectangle(bool record);
    void deleteRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool record);
    void pasteRectangle(const char *copy, int32_t column, int32_t line, bool record);
    // A new copy (new[]) of a rectangle copy; null for null.
    static char *cloneRectangle(const char *copy);
    void runBlockCommand(ushort command);

    // ---- clipboards (editor_clipboard.cpp) ------------------------------------------
    // Inserts the other editor's selection at the cursor, selected, the cursor staying.
    bool insertFrom(TCEditor *source);
    // The selected bytes up to the first line end, at most maximum - 1, NUL-ended.
    uint32_t selectionText(char *destination, uint32_t maximum) const;
    // Input lines copy into and paste from the clipboard editor through these; without
    // one nothing is added and the selection is empty.
    static void copyTextToClipboard(const char *text, uint32_t length);
    // The first line of the clipboard editor's selection, whole.
    static std::string clipboardSelectionLine();
    bool clipCopy();
    bool clipCut();
    bool clipPaste();
    bool clipReplace();
    void pasteCommand();
    bool copyClipFile();
    void pasteClipFile();
    bool copyOSClipboard(bool keepSelecting);
    void pasteOSClipboard(bool keepSelecting);
    // Pasted text replaces a visible selection unless blocks persist.
    void insertPasted(const std::string &text);
    bool runClipboardCommand(ushort command);

    // ---- text transformations (editor_transform.cpp) -------------------------------
    // Converts the case of the selection; kind, one of the undoCase* types, is also the
    // type of its undo record.
    void convertCase(UndoType kind, bool recordUndo);
    void compactBuffer(bool ask);
    void expandAllTabs(bool ask);
    void decodeQuotedPrintable();
    // After a rewrite of the whole text to newLength bytes: rescan, and forget the history.
    void finishRewrite(uint32_t newLength);
    bool runTransformCommand(ushort command);

    // ---- find and replace (editor_search_commands.cpp) -----------------------------
    void findDialog();
    void replaceDialog();
    // Searches from searchStart, replacing while the operation replaces; false when
    // its last search found nothing. foundAny tells whether any search hit.
    bool searchAgain(bool *foundAny = nullptr);
    // Finds the next accepted hit and shows it; false when there is none.
    bool searchText(uint32_t flags);
    // Replaces through the compiled search from `from`, in the selection or the whole
    // text, with the hit filters and replace options of `options`, quietly; true when
    // anything was found. The macro language's replace runs here.
    bool replaceFrom(uint32_t from, bool onlySelection, uint32_t options);
    // Searches the text once from its start with the given flags, leaving the user's
    // search settings as they were.
    bool searchFor(const char *pattern, uint32_t flags);
    bool acceptsHit(uint32_t flags, uint32_t hit, uint32_t length) const;
    // True while the text and the cursor stay as the last replacement left them: a
    // search goes on at the cursor, where the replaced hit ended.
    bool cursorBehindReplacement() const;
    // The range a search covers, from searchStart in the text or the selection; false
    // when there is none.
    bool searchRange(uint32_t &from, uint32_t &to) const;
    // Where a search in the selection ends: its end, or the start of the character or
    // the line end that the end cuts.
    uint32_t selectionEndForSearch() const;
    void showHit(uint32_t flags, uint32_t hit, uint32_t length);
    // Asks question 8, unless the search is quiet or a replace-all ran out of hits.
    void reportFailedSearch();
    // The replace loop of searchAgain.
    bool replaceHits(bool *foundAny);
    void takeWordAsSearchString();
    // Writes the whole text to a new temporary file; its name, or empty on failure.
    std::string writeTempCopy();
    // Redraws the view once for every line of the text and shows the speed.
    void profileEditor();

    // ---- deleting commands and the like (editor_delete_commands.cpp) ----------------
    // The end of the cursor line before its line end.
    char *cursorLineEnd() const;
    // With a visible selection that does not persist: cut it (or delete it); else
    // the character under the cursor, or at the line end the next line joins.
    void deleteCharacter(bool cutSelection);
    void deleteWordRight();
    // At or beyond the line end: the next line joins the cursor line without the
    // blanks it started with.
    void joinNextLineAtCursor();
    void deleteWordLeft();
    // cmcDelStart, cmcDelEnd or cmcDelLine.
    void deleteLinePart(ushort command);
    void toggleCharacterCase();
    // Indents the cursor line one step inside its enclosing brace, or (unindent) to
    // the brace's own indentation.
    void smartIndentLine(bool unindent);
    // Reads one key and inserts its name.
    void insertKeyName();
    // Runs the parenthesised expression at the cursor as macro code.
    void runExpressionAtCursor();
    // Writes or replaces the mode line of the syntax in effect.
    void pasteEmacsMode();
    bool runDeleteCommand(ushort command);

    // ---- indentation and new lines (editor_indent.cpp) -----------------------------
    void newLineSmartIndent();
    // The Backspace key: a selection that does not persist is cut, else as below.
    void backspaceUnindent(bool recordUndo);
    // Takes the character before the cursor, whatever is selected: blanks back to
    // the indentation of a line above when BackspaceUnindents holds, at the start of
    // a line the line end before it.
    void backspaceAtCursor(bool recordUndo);
    // Puts text (null: blanks of a computed width) at the start of every selected line.
    void indentBlock(const char *text, bool recordUndo);
    // Removes up to width leading blanks and tabs (0: a computed width) from every
    // selected line.
    void unindentBlock(uint32_t width, bool recordUndo);
    void arbitraryIndent();
    void commentIndent();
    void commentUnindent();
    bool runIndentCommand(ushort command);
    // The indentation of a line counted no further than limitColumn; onlyBlanks tells
    // whether the line holds nothing else.
    uint32_t indentationOf(uint32_t line, uint32_t limitColumn, bool &onlyBlanks) const;
    uint32_t autoIndentTarget(uint32_t fromLine) const;
    // The C/C++ indentation of the line after `reference`; unindent asks for a backspace.
    uint32_t smartIndentTarget(uint32_t reference, bool &unindent) const;
    uint32_t computedIndentWidth(uint32_t first) const;
    uint32_t computedUnindentWidth(uint32_t first) const;
    // Aligns the selection start to its line; the selected lines, false without a selection.
    bool selectedLines(uint32_t &first, uint32_t &count);
    // Replaces `count` whole lines from `first` by text; shiftAt[i] is how far offsets
    // inside line i move.
    void rewriteLines(uint32_t first, uint32_t count, const std::string &text, const std::vector<uint32_t> &newLengths,
                      const std::vector<int64_t> &shiftAt);
    // Takes from the start of each of `count` lines from `first` as many bytes as
    // `leading` gives for it (the line with its line end), as one undo step of
    // `undoType` when recording.
    void removeLineStarts(uint32_t first, uint32_t count, const std::function<uint32_t(const char *, uint32_t)> &leading,
                          int undoType, bool recordUndo);
    std::string commentPrefix() const;
    // Selects the current line when nothing is selected and returns the line-comment
    // prefix of the syntax in effect (empty: the language has none, nothing selected).
    std::string selectCommentedLines();
    bool onlyBlanksBeforeCursor() const;
    // Runs the editing commands (text changes, undo, blocks, clipboards, saving).
    void runEditingCommand(ushort command);

    // ---- class set-up (editor_class_init.cpp) ------------------------------------
    static int initEditorClass(const char *pmacrosFile, bool force);

    // ---- pseudo-macros (pseudo_macro_expand.cpp) -----------------------------------
    // The pseudo-macro of a two-character trigger: a global one, else one of the
    // current syntax definition's file; null when there is none.
    PseudoMacro *findPseudoMacro(const char *trigger);
    // Expands the macro at the cursor; `atTrigger`: its trigger stands just before the
    // cursor and is replaced.
    void expandPseudoMacro(PseudoMacro *macro, bool atTrigger);
    void expandCodeAtCursor();
    // Offers the pseudo-macros through the question callback and expands the chosen one.
    void choosePseudoMacro();

    // ---- macros (macro_runtime.cpp) ----------------------------------------------
    // Runs the visible selection as macro code.
    void runSelectionAsMacro();
    // Asks for macro code (starting with initialText when given) and runs it.
    void enterMacroCode(const char *initialText);

    // The text the status row shows, and whether a status message is up.
    static std::string statusText;

    // ---- streaming (editor_streaming.cpp) ------------------------------------------
    static const char *const name;
    static TStreamable *build();
    // The record after the view fields: the version, the scroll bars and the indicator
    // as references to peers, then the state (editor_option_streams.cpp). Reading it
    // loads the file; false when the stream was damaged or the buffer could not be had.
    void writeRecord(opstream &os);
    bool readRecord(ipstream &is);
    // Once the owner has read all its subviews: tells the indicator its editor, and
    // puts one of the editor's own kind in place of the plain indicator of an old record.
    void attachStreamedIndicator();

protected:
    explicit TCEditor(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;

private:
    void dispatchEvent(TEvent &event);

    // The plain indicator an old record names, until attachStreamedIndicator replaces it.
    TIndicator *plainIndicator = nullptr;
    int eventDepth = 0;
};
