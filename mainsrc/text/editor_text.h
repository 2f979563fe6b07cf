#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "mainsrc/syntax/line_scanners.h"
#include "mainsrc/text/line_table.h"
#include "tvision/geometry.h"

// The text model of an editor (class EditorText below) and the records it keeps. Each
// section names the file that implements it.

// Splits lines without tracking any syntax state (editor_buffer.cpp).
uint32_t scanLinePlain(const char *start, const char *end, uint32_t &state, uint32_t *summary);

// Device and i-node of a file; two names are the same file when both agree.
struct FileIdentity {
    uint32_t device = 0;
    uint32_t inode = 0;
    bool empty() const { return device == 0 && inode == 0; }
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The rectangular selection as a record keeps it.
struct RectState {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool hidden = true;
    friend bool operator==(const RectState &, const RectState &) = default;
};

// One entry of the undo ring. Every record that changes text describes one splice of
// the buffer: at `offset`, the bytes it removed were replaced by the bytes it put
// there (see undoRemovedBytes and undoInsertedBytes for which text holds which), so
// undo and redo replay it by byte offset whatever the columns of the line.
struct UndoRecord {
    int32_t xBefore = 0, yBefore = 0;
    int32_t xAfter = 0, yAfter = 0;
    char *text = nullptr;  // owned
    char *text2 = nullptr; // owned
    int32_t type = 0;
    uint32_t length = 0;   // of text
    uint32_t selStartBefore = 0, selEndBefore = 0;
    uint32_t selStartAfter = 0, selEndAfter = 0;
    uint8_t flags = 0;
    // How many records before this one belong to the same undo step.
    int32_t group = 0;
    uint32_t offset = 0;   // buffer offset of the change
    uint32_t length2 = 0;  // of text2
    RectState rectBefore, rectAfter;
    char *rectCopyBefore = nullptr, *rectCopyAfter = nullptr; // owned (new[]), for undoRectCopy
};

// The bytes a text record took out of the buffer and those it put in (editor_undo.cpp).
struct UndoBytes {
    const char *data;
    uint32_t length;
};
UndoBytes undoRemovedBytes(const UndoRecord &record);
UndoBytes undoInsertedBytes(const UndoRecord &record);
bool undoChangesText(int type);

enum UndoFlags : uint8_t {
    ufSelHiddenBefore = 0x01,
    ufModifiedBefore = 0x02,
    ufSelHiddenAfter = 0x04,
    ufModifiedAfter = 0x08,
    ufOverwriteAfter = 0x10,
    ufOverwriteBefore = 0x20,
    ufInEdit = 0x40,
    ufRectHiddenBefore = 0x80,
};

enum UndoType : int32_t {
    undoMotion = 1,
    undoTyped = 2,        // characters typed in insert mode (text)
    undoBackspace = 3,    // characters removed by backspace, the newest in front (text)
    undoDeleted = 9,      // characters removed by delete (text)
    undoOverwritten = 19, // typed characters (text) and those they replaced (text2)
    undoInsMode = 10,     // insert mode or selection changed: states only
    // Text changes of the buffer.
    undoInserted = 4,        // inserted bytes (text), blanks removed before them (text2)
    undoEditLineDeleted = 5, // bytes deleted inside the edit line (text)
    undoBufferDeleted = 27,  // bytes deleted from the buffer (text)
    // Commands that change many places: the changed stretch after (text) and before (text2).
    undoBlockIndent = 13,
    undoBlockUnindent = 16,
    undoRectPaste = 21,
    undoRectDelete = 22,
    undoRewrite = 33,        // replacing, and other commands of many changes
    undoCaseUpper = 17,      // case conversions of the selection, each its own type
    undoCaseLower = 18,
    undoCaseInvert = 31,
    undoCaseAlternate = 32,
    // The rectangle: its copy replaced, a corner set, hidden switched (states only).
    undoRectCopy = 23,
    undoRectStart = 24,
    undoRectEnd = 25,
    undoRectHide = 26,
};
// What an editor's update redraws, or-ed together; the editor view draws them when
// the last update lock is released.
enum EditorUpdate : uint8_t {
    updateCursor = 0x01,      // the cursor moved: indicator, scroll bars, bracket highlight
    updateCursorLine = 0x02,  // the cursor line changed
    updateWholeView = 0x04,   // every line of the view
    updateStatusLine = 0x08,  // the status message
    updateLineMark = 0x10,    // the marked line shown as a selection
    updateShowPair = 0x20,    // the highlight of the bracket pair found
    updateHidePair = 0x40,    // that highlight taken away
};

// The local options of an editor, packed one bit each.
enum LocalOptionBit : uint32_t {
    loOverwrite = 0x1,
    loAutoIndent = 0x2,
    loUseTabs = 0x4,
    loPersistentBlocks = 0x8,
    loIntelIndent = 0x10,
    loCrossCursorInCol = 0x20,
    loCrossCursorInRow = 0x40,
    loShowMatchPair = 0x80,
    loShowMatchPairFly = 0x100,
    loDontWaitForPair = 0x200,
    loTransparentSel = 0x400,
    loOptimalFill = 0x800,
    loWrapLine = 0x1000,
    loSeeTabs = 0x2000,
    loNoInsideTabs = 0x4000,
    loTabIndents = 0x8000,
    loUseIndentSize = 0x10000,
    loDontPurgeSpaces = 0x20000,
    loBackspaceUnindents = 0x40000,
    loColumnMarkers = 0x80000,
};

// The option fields every new editor copies from the class-wide defaults.
struct EditorOptionDefaults {
    bool AutoIndent = true, IntelIndent = false;
    uint32_t TabSize = 8;
    bool UseTabs = false, PersistentBlocks = false, ShowMatchPair = true, ShowMatchPairFly = true,
         DontWaitForPair = true, TransparentSel = true, OptimalFill = false, WrapLine = false;
    uint32_t WrapCol = 78;
    bool DontPurgeSpaces = false, SeeTabs = true, NoInsideTabs = true, TabIndents = false,
         BackspaceUnindents = false, UseIndentSize = false;
    uint32_t IndentSize = 4;
    bool ColumnMarkers = false;
    bool CrossCursorInCol = false, CrossCursorInRow = false;
    int *ColMarkersArray = nullptr; // 1-based columns ended by -1, or null
};

// The text model of an editor: the buffer of CR LF lines with its line table, the
// cursor and selection positions kept with it, the undo ring and the local options.
// The editor view derives from it; nothing here draws.
class EditorText {
public:
    static constexpr uint32_t initialBufSize = 4050;
    static constexpr uint32_t bufGranularity = 4064;
    static constexpr uint32_t maxLineLength = 65535;
    // The longest text a buffer can hold (its size, a multiple of the granularity
    // strictly above the length, must fit 32 bits).
    static constexpr uint64_t maxTextLength = (uint64_t(UINT32_MAX) / bufGranularity) * bufGranularity - 1;
    static constexpr uint32_t progressThreshold = 1048576;
    static constexpr int undoRingSize = 32;

    static EditorOptionDefaults classDefaults;

    EditorText();
    virtual ~EditorText();
    EditorText(const EditorText &) = delete;
    EditorText &operator=(const EditorText &) = delete;

    // ---- buffer (editor_buffer.cpp) ------------------------------------------------
    virtual void initBuffer();
    virtual void doneBuffer();
    virtual bool setBufSize(uint32_t needed);
    // Takes the first `length` bytes of the buffer as the new text: line ends become
    // CR LF, the lines are scanned into the line table, cursor, selection and undo
    // history start over.
    void setBufferLength(uint32_t length);

    // ---- loading (editor_load.cpp) -------------------------------------------------
    // Reads the file named in fileName into the buffer; false when it failed.
    bool loadFile(bool applyVariables);
    // Reads the file again into a fresh buffer, without the file variables.
    bool reloadFile();
    // True when the file's modification time changed since it was loaded; looked at
    // when forced, when a check is pending, or 8 seconds after the last look.
    bool checkFileChanged(bool force);

    // ---- lines, offsets and columns (editor_buffer.cpp) -----------------------------
    uint32_t lineLength(uint32_t line, const char *lineStart) const;
    // Index of the line holding a byte offset, and the offset inside that line.
    uint32_t lineOfOffset(uint32_t offset, uint32_t *column = nullptr) const;
    uint32_t lineStartOffset(uint32_t line) const;
    // The scanner state at the end of `line`; the lines up to it are scanned first when
    // their states are not known yet (the states are a cache of the text: const).
    uint32_t lineState(uint32_t line) const;
    void ensureLineStates(uint32_t through) const;
    // The column reached over [start, end) from column `from`, every byte one column
    // but a tab.
    uint32_t columnsOf(const char *start, const char *end, uint32_t from = 0) const;
    static uint32_t fillCount(uint32_t from, uint32_t to, uint32_t tabSize, bool useTabs);
    static char *writeFill(char *dest, uint32_t from, uint32_t to, uint32_t tabSize, bool useTabs);

    // ---- the cursor in its line (editor_edit_line.cpp) -------------------------------
    // The byte under the cursor column of the cursor line (or the line end).
    char *cursorPointer() const;
    // The same, with overshoot = column reached - cursorX: 0 on a character boundary,
    // positive inside a tab, negative beyond the line end.
    char *pointerAtColumn(int32_t &overshoot) const;
    int32_t snapColumn() const;
    int32_t previousColumn() const;
    // In a UTF-8 locale the cursor stands on the first byte of a character: a cursor
    // column inside a character of several bytes goes back to its start, or with
    // `forward` to the start of the next one. Columns inside a tab or beyond the line
    // end stay; outside a UTF-8 locale every byte is a character.
    void keepCursorOnCharacter(bool forward = false);
    uint32_t lineWidth() const;
    bool indentOnlyBeforeCursor() const;
    // The scanner state at a byte offset (0 without highlighting).
    uint32_t stateAtOffset(uint32_t offset) const;

    // ---- edit line: the cursor line held apart while it is edited (editor_edit_line.cpp)
    static constexpr uint32_t maxEditColumns = 30000;
    void startEditLine();
    // False when the edit line could not hold `columns` columns.
    bool growEditLine(uint32_t columns);
    // The byte of the line in edit that the cursor column stands on (a tab it stands
    // inside), or the line's end; `column` gets the column that byte starts at.
    char *editPointerAtCursor(uint32_t &column) const;
    uint32_t placeEditCursor(bool countTail);
    // Fills the line in edit from its end (editCursor, at `column`) up to the cursor;
    // returns the bytes added.
    uint32_t fillEditLineToCursor(uint32_t column);
    // Puts the edit line's cursor where the cursor column is after a motion inside the
    // line, filling the line up to a cursor beyond its end; false when no line is in
    // edit or it cannot reach the cursor.
    bool followCursorInEditLine();
    // The cursor line in edit with its cursor where the cursor column is; false when
    // the line cannot be edited there.
    bool openEditLineAtCursor();
    void editCursorColumn();
    void commitEditLine();
    void adjustEditSelection(uint32_t position, uint32_t delta, bool inserting, bool clip);

    // ---- undo ring (editor_undo.cpp; replayed by the view, editor_undo_replay.cpp) ---
    static constexpr uint32_t unknownOffset = UINT32_MAX;
    // Writes a record of an action, or extends the current one: consecutive motions
    // are one record, consecutive typed or deleted characters (data: the character;
    // extra: the replaced one for overwriting; offset: where it went in or came out)
    // collect in one text while they stay adjacent.
    void addUndo(int type, const void *data = nullptr, uint32_t extra = 0, uint32_t offset = unknownOffset);
    // Records one splice of the text: at offset, `removed` gave way to `inserted`.
    // `attach` makes it one undo step with the record before it.
    void recordSplice(int type, uint32_t offset, const char *removed, uint32_t removedLength, const char *inserted,
                      uint32_t insertedLength, bool attach = false);
    void freeAllUndo();
    // Sets the modified-before flag of every record: undoing past a save marks the
    // text modified again.
    void markUndoSaved();
    // Takes the state after the newest record into it, while it is still open.
    void closeCurrentUndo();
    // When a cursor motion lies between the newest record and the text change before
    // it, the newest record joins that change's step, in front of the motion.
    void placeBeforeMotion();
    // A command of many changes is recorded as one splice: beginUndoRecord keeps the
    // stretch [from, to) of the text that the command may change, and the state;
    // storeUndoRecord writes one record of `type` with what changed inside that
    // stretch. Bytes outside it must stay as they are. Records that would be written
    // in between are not. Calls nest; the outermost pair records.
    void beginUndoRecord(uint32_t from = 0, uint32_t to = UINT32_MAX);
    void storeUndoRecord(int type);
    // beginUndoRecord over the lines [firstLine, firstLine + count), for a change that
    // keeps the text outside them (a rectangle's). storeUndoRecord writes the record.
    void saveLines(uint32_t firstLine, uint32_t count);
    // Set while records are replayed: nothing is recorded.
    uint32_t undoSuspended = 0;

    // ---- local options (editor_options.cpp) ---------------------------------------
    uint32_t packLocalOptions() const;
    void applyLocalOptions(uint32_t mask, bool recordUndo);
    void toggleInsMode(bool recordUndo);

    // ---- places the editor view fills in (mainsrc/view/editor_view.h) --------------
    // Accumulates update flags (EditorUpdate).
    virtual void update(uint8_t flags) { pendingUpdate |= flags; }
    // Releases one level of update locking; the last level runs the pending updates.
    virtual void unlock()
    {
        if (lockCount > 0)
            --lockCount;
    }
    // The syntax choice made for a freshly loaded text (mode lines, file variables,
    // name patterns). The loader makes this single call.
    virtual void applyFileVariables(const char *text, uint32_t length) {}
    // The options of files of no language, which an editor without a file starts with.
    virtual void applyNoneOptions() {}
    // Installs the scanner of a highlighting kind: 0 none, 1-3 the built-in C/C++,
    // Pascal and Clipper ones, 4 the given syntax definition (setEditorHighlighting;
    // an unknown kind changes nothing and says so).
    void setHighlighting(int kind, int definition);
    // Makes this editor's syntax definition the current one before lines are scanned.
    virtual void selectSyntaxDefinition(int generic) {}
    // Shows the insert or overwrite state in the cursor shape.
    virtual void setInsertCursor(bool overwrite) {}
    // True when the screen shows the insert state through the cursor shape.
    virtual bool cursorShowsInsertMode() const { return true; }
    // Breaks the cursor line in two at a display column, as an undoable change
    // (auto-indent plays no part); the cursor stays where it was. False when the
    // text did not change.
    virtual bool splitLineAt(uint32_t column) { return false; }

    // The selection [blockStart, blockEnd) is empty when it does not run forwards; it
    // exists, to be shown and used, when it is neither empty nor hidden.
    bool selectionEmpty() const { return blockStart >= blockEnd; }
    bool selectionExists() const { return !selectionEmpty() && !selHidden; }

    // ---- fields ------------------------------------------------------------------
    char *buffer = nullptr;
    uint32_t bufSize = initialBufSize;
    uint32_t bufLen = 0;
    uint32_t blockStart = 0, blockEnd = 0;
    TPoint delta, limit;
    uint32_t drawStart = 0;
    bool isValid = false;
    bool undoEnabled = true;
    bool modified = false;
    uint32_t changeCount = 0;
    // Where the cursor's byte was last found in the cursor line, so that the next look
    // goes on from there instead of from the line start (typing or inserting at the end
    // of a long line stays linear). Good while the text is as it was: the same buffer,
    // length, change count and tab size; what rewrites bytes in place forgets it.
    struct CursorByteHint {
        const char *buffer = nullptr, *lineStart = nullptr, *at = nullptr;
        int32_t column = -1;
        uint32_t length = 0, changeCount = 0, tabSize = 0;
    };
    mutable CursorByteHint cursorByteHint;
    void forgetCursorByteHint() const { cursorByteHint = CursorByteHint(); }
    // After a change of the cursor line that left its bytes before `offset` as they
    // were, the hint taken before the change holds again if it lies there.
    void renewCursorByteHint(const CursorByteHint &before, uint32_t offset);
    bool selecting = false;
    bool Overwrite = false;
    bool readOnly = false;

    bool AutoIndent, IntelIndent;
    uint32_t TabSize;
    bool UseTabs, PersistentBlocks, ShowMatchPair, ShowMatchPairFly, DontWaitForPair,
         TransparentSel, OptimalFill, WrapLine;
    uint32_t WrapCol;
    bool DontPurgeSpaces, SeeTabs, NoInsideTabs, TabIndents, BackspaceUnindents, UseIndentSize;
    uint32_t IndentSize;
    bool ColumnMarkers;
    int *ColMarkersArray = nullptr;
    bool CrossCursorInCol, CrossCursorInRow;

    bool lfOnly = false;
    uint32_t compression = 0;
    bool newFile = false;
    uint8_t lockCount = 0;
    uint8_t pendingUpdate = 0;
    // The file's name: any path the system can open (PATH_MAX counts its NUL).
    char fileName[PATH_MAX] = {};
    LineTable lineTable;
    uint32_t lastLine = 0;
    uint32_t drawLine = 0;
    uint32_t lineInEdit = 0;
    char *curLineStart = nullptr;
    char *editLine = nullptr;
    uint16_t editLineSize = 0;
    char *editCursor = nullptr;
    // The cursor column editCursor stands for; -1 when it must be found again.
    int32_t editCursorX = -1;
    bool inEdit = false;
    int32_t cursorX = 0, cursorY = 0;
    TPoint lastPos;
    uint32_t editTail = 0;
    uint32_t editBlockStart = 0, editBlockEnd = 0;
    uint32_t editSelStart = 0, editSelEnd = 0;
    bool selHidden = false;
    uint32_t selAnchor = 0;
    uint32_t bookmarks[10] = {};
    int32_t editBookmarks[10] = {};
    // The pushed cursor positions: a ring of 12 slots, empty when top equals bottom,
    // so that it holds the last 11 positions.
    struct CursorStack {
        int32_t x[12] = {}, y[12] = {};
        uint32_t top = 0, bottom = 0;
    } cursorStack;
    uint32_t editLineState = 0;
    UndoRecord undoRing[undoRingSize];
    uint32_t lastUndoType = 0, undoOldest = 0, undoCurrent = 0, redoLimit = 0;
    // The next record joins the one before it in one undo step.
    bool attachNextUndo = false;
    std::string rewriteBefore;          // the stretch a rewrite may change, as it began
    uint32_t rewriteFrom = 0;           // where that stretch starts
    uint32_t rewriteTail = 0;           // the bytes after it, which the rewrite leaves
    UndoRecord rewriteState;            // the state then
    uint32_t rewriteDepth = 0;
    LineScanner scanLine = scanLinePlain; // the editor view installs the C/C++ scanner
    uint32_t highlightKind = 0;
    uint32_t genericSyntax = 0;
    int32_t syntaxIndex = -1;
    bool statusShown = false;
    bool lineMarkShown = false;
    bool pairShown = false;
    // Cleared by pseudo-macro expansion while it inserts.
    bool pmacroAutoActions = true;
    uint32_t searchStart = 0;
    int32_t rectX1 = 0, rectY1 = 0, rectX2 = 0, rectY2 = 0;
    bool rectHidden = true;
    char *rectCopy = nullptr;
    uint32_t undoGroup = 0, undoGroupCount = 0;
    uint32_t fileTime = 0, lastCheckTime = 0;
    bool checkPending = false;
    uint32_t saveMode = 32;

    // Kept by loading for saving.
    uint32_t loadTime = 0;
    FileIdentity fileIdentity;
    uint8_t fileAttributes = 0;

protected:
    // editor_buffer.cpp
    void copyClassDefaults();
    // Leaves an empty, consistent text after a conversion had to give up.
    void makeEmptyText();

private:
    // editor_buffer.cpp
    bool normaliseLineEnds(uint32_t &length, bool &sawNul, uint64_t &lineEnds);
    // setBufferLength for a text whose line ends are CR LF already; lineEnds sizes the
    // line table at once.
    // measuredLongest: the lines are in the table already, the longest this long.
    void adoptCrLfText(uint32_t length, bool sawNul, uint64_t lineEnds, const uint32_t *measuredLongest = nullptr);
    bool scanLines(uint32_t length, uint64_t lineEnds, uint32_t &longest);
    // Fills the line table's lengths as the text's LFs are found, in order.
    struct LineMeasure {
        uint32_t line = 0, lineStart = 0, longest = 0;
        bool tooLong = false;
        // The LFs of text[from, to); false once a line is longer than a line may be.
        bool measure(LineTable &table, const char *text, uint32_t from, uint32_t to);
        // The last line, when the text does not end with a line end.
        bool finish(LineTable &table, uint32_t length);
        bool endLineAt(LineTable &table, uint32_t end);
    };
    void resetAfterNewText(uint32_t longest);
    // editor_load.cpp
    bool readFileAsCrLf(int fd, uint64_t size, uint32_t &length, bool &sawNul, uint64_t &lineEnds, bool &lfOnly,
                        uint32_t &longest);
    bool expandFileIntoBuffer(int fd, uint64_t size, uint32_t &length);
    // editor_undo.cpp
    void fillBeforeState(UndoRecord &record) const;
    void storeAfterState(UndoRecord &record) const;
    // Advances to a fresh record slot, closing the current record.
    UndoRecord &newUndoRecord(int type, bool attach);
protected:
    static void freeUndoRecord(UndoRecord &record);
};

// Copies a marker list ended by -1 (null stays null; editor_buffer.cpp).
int *copyColumnMarkers(const int *markers);
