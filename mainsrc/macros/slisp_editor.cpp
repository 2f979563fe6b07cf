/*
 * The editor's macro commands: each MLI function checks its arguments through the interpreter,
 * acts on the editor in macroTargetEditor (writing back its edit line first when it reads the
 * buffer) or on the application, and stores its result in the command's stack slot. TMLIEditor
 * finds command names in the table at the end before the base interpreter's, and turns names with
 * a cmc, cme or edf prefix into integer constants. FindString and ReplaceString remember their
 * last text and flags so that FindAgain and ReplaceAgain can repeat them, and put the class-wide
 * search settings in force only while they run. KeyBindings adds its bindings inside one change,
 * which is rolled back when any of them fails.
 */
#include "mainsrc/macros/slisp_editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <memory>
#include <string>

#include "debugsupport/file_names.h"
#include "debugsupport/heap_string.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/syntax/editor_variables.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/binding_transaction.h"
#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/text/search_engine.h"
#include "mainsrc/text/text_edits.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/text/word_completion.h"
#include "tvision/button.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/input_line.h"
#include "tvision/label.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"

// The editor the commands act on; the commands test it for null before using it, and
// SelectWindowNumber points it at the host's current editor.
EditorWatch macroTargetEditor;

void TMacrosColl::define(const char *name, const char *code, size_t codeLength)
{
    // Value-initialised, so the name array starts as zeros and strncpy with one byte less than its
    // size leaves it NUL-terminated even for a long name.
    auto *macro = new MacroDefinition{};
    std::strncpy(macro->name, name, sizeof macro->name - 1);
    // The code comes as a start and a length, not a terminated string, so a copy with an added NUL
    // is made and owned by the definition.
    macro->code = new char[codeLength + 1];
    std::memcpy(macro->code, code, codeLength);
    macro->code[codeLength] = 0;
    ccIndex index;
    // The lookup uses the truncated name, so a redefinition, or any name equal to it in its first
    // characters, frees the old definition before the new one goes in and no duplicate is kept.
    if (search(macro->name, index))
        atFree(index);
    insert(macro);
}

void TMacrosColl::freeItem(void *item)
{
    // Frees both allocations of define: the code array, then the definition itself.
    auto *macro = static_cast<MacroDefinition *>(item);
    delete[] macro->code;
    delete macro;
}

namespace {

// SendCommands sends command numbers from 600 to 758 to the target editor and any other number to
// the application; a cmc constant is its editor command index plus 600, so index 0 becomes 600.
constexpr int firstEditorCommand = 600;
constexpr int lastEditorCommand = 758;
// A cme constant is its host command number plus this base.
constexpr int hostCommandBase = 0x2500;

// Search flags of FindString and ReplaceString besides the editor's search options.
constexpr unsigned sfCaseSensitive = 0x1;
constexpr unsigned sfWholeWordsOnly = 0x2;
constexpr unsigned sfRegularEx = 0x4;
constexpr unsigned sfInsideComments = 0x8;
constexpr unsigned sfOutsideComments = 0x10;
// The editor's replace loop reads this one from the flags as they are passed to it.
[[maybe_unused]] constexpr unsigned sfReplaceAll = 0x80;
// Limits the search to the selection; with sfFromBeginning it then starts at the selection's
// start.
constexpr unsigned sfOnlySelection = 0x4000000;
// Starts at the start of the text instead of the cursor; repeated searches clear it.
constexpr unsigned sfFromBeginning = 0x8000000;
// These two set regexAlways and replaceDollarTags while a macro search runs.
constexpr unsigned sfNoOptimizeRegex = 0x10000000;
constexpr unsigned sfTagsText = 0x20000000;
// The top two bits choose the regex style, capped at 2 by MacroSearchSettings: 0xC0000000 shifts
// to 3, which becomes 2.
constexpr unsigned sfRegexKindShift = 30;
// What the editor's own hit filter looks at: whole words and the comment filter.
constexpr unsigned sfHitFilters = sfWholeWordsOnly | sfInsideComments | sfOutsideComments;

// A static cast, so the interpreter passed in must really be a TMLIEditor; DefMacro relies on it
// for the macros collection.
TMLIEditor *editorInterpreter(TMLIBase *o) { return static_cast<TMLIEditor *>(o); }

// The target editor with its edit line written back, so that the buffer holds the
// whole text; null without one.
TCEditor *committedTarget()
{
    if (macroTargetEditor)
        macroTargetEditor->commitEditLine();
    return macroTargetEditor;
}

void MLISendCommands(TMLIBase *o, int start, int count)
{
    // At least one command number is needed.
    if (!o->checkCount(count, 1))
        return;
    int handled = 0;
    for (int i = 0; i < count; ++i) {
        MLIArgument command = o->integerArgument(start, i);
        // A failed or non-integer argument ends the command with the error set and no result,
        // after the earlier commands have already been sent.
        if (!command)
            return;
        TEvent event;
        event.what = evCommand;
        event.message.command = ushort(command.integer()->value);
        event.message.infoPtr = nullptr;
        int number = command.integer()->value;
        // With no target editor or no application the command is skipped and does not count as
        // handled.
        TView *receiver = number >= firstEditorCommand && number <= lastEditorCommand
                              ? static_cast<TView *>(macroTargetEditor)
                              : static_cast<TView *>(TProgram::application);
        if (receiver == nullptr)
            continue;
        receiver->handleEvent(event);
        // A receiver that handles the event clears it to evNothing; only those count, so three
        // commands of which two were handled give 2.
        if (event.what == evNothing)
            ++handled;
    }
    setInteger(o, start, handled);
}

void MLIDefMacro(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2, 2))
        return;
    MLIArgument name = o->stringArgument(start, 0);
    if (!name)
        return;
    // The body is read from its slot unevaluated, as getArgument would run a list; anything but a
    // code value, such as a string or a variable, is a wrong type.
    TLispVar *list = o->stack->at(start + 1);
    if (list == nullptr || !list->is(lispCode)) {
        o->setError(mliWrongParameterType);
        return;
    }
    std::string_view text = name.string()->view();
    if (text.find_first_of("()") != std::string_view::npos) {
        o->setError(mliInvalidNameChar);
        return;
    }
    auto *code = static_cast<TLispCode *>(list);
    // A long name is cut to fit the field, the same cut define makes.
    std::string macroName(text.substr(0, sizeof MacroDefinition::name - 1));
    editorInterpreter(o)->macros->define(macroName.c_str(), code->start, size_t(code->end - code->start));
    setInteger(o, start, 1);
}

void MLIRunProgram(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    // The arguments are still checked, so a wrong count or type fails as in the other commands.
    if (!o->readArguments(start, count, "s|is", a))
        return;
    // The front-end's run-program service has nothing to do in this host.
    setInteger(o, start, 1);
}

// The parts of a file name as the support library splits them: drive letter (0 when
// none), directory (with its last '/'), base name and extension (with its dot).
struct FileNameParts {
    char drive = 0;
    std::string directory, base, extension;
};

FileNameParts fileNameParts(const char *name)
{
    FileNameParts parts;
    char *directory = nullptr, *base = nullptr, *extension = nullptr;
    SplitFileName(name, &parts.drive, &directory, &base, &extension);
    // The parts are copied into strings before the library's allocations are freed.
    parts.directory = directory;
    parts.base = base;
    parts.extension = extension;
    FreeString(&directory);
    FreeString(&base);
    FreeString(&extension);
    return parts;
}

void MLIWhichEditor(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "|i", a))
        return;
    // Without a target editor every selector gives an empty string.
    if (macroTargetEditor == nullptr) {
        setString(o, start, "");
        return;
    }
    const char *name = macroTargetEditor->fileName;
    FileNameParts parts = fileNameParts(name);
    // A drive letter becomes a prefix such as "C:"; no drive gives no prefix.
    const std::string disk = parts.drive ? std::string{parts.drive, ':'} : std::string();
    // The selector picks the part: for "/src/a.cpp" with no drive, 1 gives "/src/a", 2 "/src/", 3
    // "", 4 ".cpp", 5 "a", and no argument or any other number the whole name.
    switch (count ? numberOf(a, 0) : 0) {
    case 1: setString(o, start, disk + parts.directory + parts.base); break;
    case 2: setString(o, start, disk + parts.directory); break;
    case 3: setString(o, start, disk); break;
    case 4: setString(o, start, parts.extension); break;
    case 5: setString(o, start, parts.base); break;
    default: setString(o, start, name); break;
    }
}

void MLIGetSelection(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    TCEditor *editor = committedTarget();
    if (editor == nullptr || !editor->selectionExists()) {
        setString(o, start, "");
        return;
    }
    // The selection is the buffer bytes from blockStart up to blockEnd, read after the edit line
    // was written back.
    setString(o, start, std::string_view(editor->buffer + editor->blockStart, editor->blockEnd - editor->blockStart));
}

void MLIWordUnderCursor(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "|ii", a))
        return;
    uint32_t maximum = 256;
    if (count >= 1) {
        int given = numberOf(a, 0);
        // A length from 4 to 32768 is used as given; anything outside, even a small one such as 2,
        // becomes 32768.
        maximum = given >= 4 && given <= 32768 ? uint32_t(given) : 32768;
    }
    unsigned flags = count >= 2 ? unsigned(numberOf(a, 1)) : 0;
    TCEditor *editor = committedTarget();
    // No editor or no word gives an empty string.
    std::unique_ptr<char[]> word(editor ? editor->wordUnderCursor(maximum, flags) : nullptr);
    setString(o, start, word ? word.get() : "");
}

void MLIRunProgramRedir(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "s|s", a))
        return;
    // The optional second argument is written as the command's input before it runs, and that
    // input file is removed once it returns.
    if (count == 2)
        HostWriteInputFile(a[1].string()->text(), unsigned(a[1].string()->length()));
    HostRunCommand(a[0].string()->text());
    if (count == 2)
        HostRemoveInputFile();
    unsigned long length = 0;
    // At most 1024*1024 bytes of output are taken; the text is copied into the result and then
    // freed, and no output gives an empty string.
    char *output = HostGetOutputText(1024 * 1024, length);
    setString(o, start, output ? std::string_view(output, length) : std::string_view());
    std::free(output);
}

void MLIShowInStatusLine(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "s", a))
        return;
    // The message is cut to 1024 characters; the result is 1 even without an editor.
    if (macroTargetEditor)
        macroTargetEditor->setStatusMessage(std::string(textOf(a, 0).substr(0, 1024)).c_str());
    setInteger(o, start, 1);
}

void MLIComplChoose(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "ss|i", a))
        return;
    TCEditor *editor = macroTargetEditor;
    if (editor == nullptr || TProgram::deskTop == nullptr) {
        setString(o, start, "");
        return;
    }
    // A mutable copy, as ChooseCompletion is handed a non-const pointer to the word list.
    std::string words(textOf(a, 0));
    // The cursor's position in the text less the scroll offset is its place in the editor view;
    // made global and then local to the desktop, it puts the chooser at the cursor.
    TPoint at = TProgram::deskTop->makeLocal(
        editor->makeGlobal(TPoint{editor->cursorX - editor->delta.x, editor->cursorY - editor->delta.y}));
    unsigned flags = count == 3 ? unsigned(numberOf(a, 2)) : 0;
    std::unique_ptr<char[]> chosen(ChooseCompletion(words.data(), a[1].string()->text(), at.x, at.y, flags));
    setString(o, start, chosen ? chosen.get() : "");
}

void MLIGetenv(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "s", a))
        return;
    setString(o, start, GetEditorVariable(a[0].string()->text(), ""));
}

void MLIGetSyntaxAtCursor(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    TCEditor *editor = committedTarget();
    if (editor == nullptr) {
        setInteger(o, start, 0);
        return;
    }
    // The cursor's offset in the written-back buffer; the syntax state there is returned as a
    // number, 0 without an editor.
    uint32_t offset = uint32_t(editor->cursorPointer() - editor->buffer);
    setInteger(o, start, int(editor->stateAtOffset(offset)));
}

void MLIForceUpdate(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    TCEditor *editor = macroTargetEditor;
    if (editor == nullptr) {
        setInteger(o, start, 0);
        return;
    }
    // Runs the pending redraw and leaves the lock as it was.
    uint8_t locks = editor->lockCount;
    // With the count forced to 1, a single unlock brings it to 0 and runs the pending redraw
    // whatever the count was; the saved count is then put back so an enclosing lock still holds.
    editor->lockCount = 1;
    editor->unlock();
    editor->lockCount = locks;
    setInteger(o, start, 1);
}

void MLIAskString(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "ss", a))
        return;
    // The dialog's data record: executeDialog loads the input line from it and writes the typed
    // text back unless cancelled; it stays empty without an application, and Cancel empties it.
    char typed[1024] = {};
    if (TProgram::application) {
        auto *dialog = new TDialog(TRect(0, 0, 64, 8), a[0].string()->text());
        dialog->options |= ofCentered;
        auto *input = new TInputLine(TRect(2, 3, 62, 4), sizeof typed);
        dialog->insert(input);
        dialog->insert(new TLabel(TRect(2, 2, 62, 3), a[1].string()->text(), input));
        dialog->insert(new TButton(TRect(18, 5, 30, 7), "O~K~", cmOK, bfDefault));
        dialog->insert(new TButton(TRect(32, 5, 44, 7), "Cancel", cmCancel, bfNormal));
        dialog->selectNext(false);
        if (TProgram::application->executeDialog(dialog, typed) == cmCancel)
            typed[0] = 0;
    }
    setString(o, start, typed);
}

void MLIOpenFile(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "s", a))
        return;
    // The front-end's open-file service has nothing to do in this host.
    setInteger(o, start, 1);
}

void MLIMessageBox(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "s|i", a))
        return;
    // Without flags the box is an error box with an OK button; the result is the command of the
    // button that closed it.
    ushort flags = count == 2 ? ushort(numberOf(a, 1)) : ushort(mfError | mfOKButton);
    setInteger(o, start, messageBox(a[0].string()->text(), flags));
}

void MLIEvalString(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "s", a))
        return;
    // The string runs as a form of this same interpreter, so it sees the same variables and
    // macros. A temporary result passes to the stack; on an error Interpret has set the error code
    // and the command leaves no result.
    MLIArgument result(o->Interpret(a[0].string()->text()));
    if (result)
        o->setResult(start, std::move(result));
}

void MLIShowInMessageWindow(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 1, 2))
        return;
    MLIArgument value = o->argument(start, 0);
    int clear = 0;
    // The optional second argument's truth value decides whether the message window is cleared
    // first; a failed evaluation of either argument ends the command with no result.
    if (!value || (count == 2 && !o->argumentTruth(start, 1, clear)))
        return;
    std::string text = value->toStr();
    HostShowMessage(text.c_str(), clear != 0, false);
    // The result is the length of the shown text.
    setInteger(o, start, int(text.size()));
}

void MLISelectionExists(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    setInteger(o, start, macroTargetEditor && macroTargetEditor->selectionExists() ? 1 : 0);
}

// A search of FindString or ReplaceString, kept to be repeated.
struct MacroSearch {
    // valid stays false until the first FindString or ReplaceString, and until then the Again
    // commands find nothing.
    std::string text, replacement;
    unsigned flags = 0;
    bool valid = false;
};
// Find and replace are remembered apart, so FindAgain does not repeat a replace.
MacroSearch lastMacroSearch, lastMacroReplace;

// Puts the class-wide search settings of macro search flags in force while it lives.
class MacroSearchSettings {
public:
    // The globals are saved in the initialiser list before the body changes them; the destructor
    // puts them back on every way out of the enclosing function.
    explicit MacroSearchSettings(unsigned flags)
        : savedFlags(editorFlags), savedStyle(regexStyle), savedTags(replaceDollarTags), savedAlways(regexAlways)
    {
        // Both options are cleared before the flags set them, so the editor's own case and regex
        // options do not leak into a macro search.
        editorFlags &= ~(efCaseSensitive | efRegularExpressions);
        if (flags & sfCaseSensitive)
            editorFlags |= efCaseSensitive;
        if (flags & sfRegularEx)
            editorFlags |= efRegularExpressions;
        regexStyle = uint16_t(std::min(flags >> sfRegexKindShift, 2u));
        replaceDollarTags = (flags & sfTagsText) ? 1 : 0;
        regexAlways = (flags & sfNoOptimizeRegex) ? 1 : 0;
    }
    ~MacroSearchSettings()
    {
        editorFlags = savedFlags;
        regexStyle = savedStyle;
        replaceDollarTags = savedTags;
        regexAlways = savedAlways;
    }
    MacroSearchSettings(const MacroSearchSettings &) = delete;
    MacroSearchSettings &operator=(const MacroSearchSettings &) = delete;

private:
    uint32_t savedFlags;
    uint16_t savedStyle, savedTags, savedAlways;
};

// Where a macro search starts: the cursor, or the start of the text or the selection.
uint32_t macroSearchStart(const TCEditor &editor, unsigned flags)
{
    // The start of the text, or of the selection when only the selection is searched; otherwise
    // the cursor's offset.
    if (flags & sfFromBeginning)
        return (flags & sfOnlySelection) ? editor.blockStart : 0;
    return uint32_t(editor.cursorPointer() - editor.buffer);
}

// The next match of the compiled search in the editor from the cursor (or from the
// start of the text or the selection); its offset, or -1.
long nextMatch(TCEditor &editor, unsigned flags, uint32_t &matchLength)
{
    uint32_t from = macroSearchStart(editor, flags);
    uint32_t end = editor.bufLen;
    if (flags & sfOnlySelection) {
        // A cursor before the selection is moved up to its start, and the search stops at the
        // selection's end.
        from = std::max(from, editor.blockStart);
        end = editor.selectionEndForSearch();
    }
    SearchMemo memo;
    // A start past the end, such as a cursor behind the selection, finds nothing; the memo is
    // shared by every search of this call.
    long at = from <= end ? runSearch(editor.buffer, end, from, matchLength, &memo) : -1;
    // Hits the editor rejects for the whole-word or comment filters are skipped by searching again
    // one byte after them, until a hit passes or the end is reached.
    while (at >= 0 && !editor.acceptsHit(flags & sfHitFilters, uint32_t(at), matchLength))
        at = uint32_t(at) < end ? runSearch(editor.buffer, end, uint32_t(at) + 1, matchLength, &memo) : -1;
    return at;
}

void selectMatch(TCEditor &editor, uint32_t at, uint32_t length)
{
    // The cursor goes behind the match and the selection covers it: a match at 10 of length 3
    // selects 10 up to 13 with the cursor at 13.
    editor.moveToOffset(at + length);
    editor.blockStart = at;
    editor.blockEnd = at + length;
    editor.selHidden = false;
    editor.trackCursor(false);
    editor.update(updateWholeView);
}

// Runs a macro search on the target editor and selects the match. The text of the
// match, or nothing; the class-wide search settings are put back afterwards.
std::optional<std::string> runMacroFind(const MacroSearch &search)
{
    TCEditor *editor = committedTarget();
    if (editor == nullptr || search.text.empty())
        return std::nullopt;
    // Put in force before compiling, so the search is compiled and run under the macro's flags;
    // they are restored when settings goes out of scope on any return below.
    MacroSearchSettings settings(search.flags);
    if (compileSearch(search.text.c_str(), nullptr) != 0)
        return std::nullopt;
    uint32_t length = 0;
    long at = nextMatch(*editor, search.flags, length);
    if (at < 0)
        return std::nullopt;
    selectMatch(*editor, uint32_t(at), length);
    // A copy of the matched bytes, taken from the buffer after the selection was set.
    return std::string(editor->buffer + at, length);
}

// Replaces the first match, or every match with ReplaceAll, through the editor's own
// replace loop; true when anything was found.
bool runMacroReplace(const MacroSearch &search)
{
    TCEditor *editor = committedTarget();
    if (editor == nullptr || search.text.empty())
        return false;
    MacroSearchSettings settings(search.flags);
    if (compileSearch(search.text.c_str(), search.replacement.c_str()) != 0)
        return false;
    // The whole flags go to the editor's replace loop, which reads sfReplaceAll from them; the
    // view is redrawn whether or not anything was found.
    const bool found = editor->replaceFrom(macroSearchStart(*editor, search.flags), search.flags & sfOnlySelection,
                                           search.flags);
    editor->update(updateWholeView);
    return found;
}

// The editor's current search options, as macro search flags.
unsigned currentSearchFlags()
{
    // The inverse of MacroSearchSettings; the hit filters and the position bits are never set, so
    // a search without flags has no word or comment filter and starts at the cursor.
    unsigned flags = 0;
    if (editorFlags & efCaseSensitive)
        flags |= sfCaseSensitive;
    if (editorFlags & efRegularExpressions)
        flags |= sfRegularEx;
    if (replaceDollarTags)
        flags |= sfTagsText;
    if (regexAlways)
        flags |= sfNoOptimizeRegex;
    return flags | (unsigned(regexStyle) << sfRegexKindShift);
}

void MLIFindString(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "s|i", a))
        return;
    // The search is remembered as valid even when it finds nothing or fails to compile, so
    // FindAgain repeats it as given.
    lastMacroSearch = {std::string(textOf(a, 0)), {}, count == 2 ? unsigned(numberOf(a, 1)) : currentSearchFlags(),
                       true};
    setString(o, start, runMacroFind(lastMacroSearch).value_or(""));
}

// A repeated search goes on from the cursor, behind the last match.
MacroSearch repeated(MacroSearch search)
{
    // runMacroFind leaves the cursor behind the match, so clearing this makes the next search find
    // the following match rather than the same one again.
    search.flags &= ~sfFromBeginning;
    return search;
}

void MLIFindAgain(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    setString(o, start,
              lastMacroSearch.valid ? runMacroFind(repeated(lastMacroSearch)).value_or("") : "");
}

void MLIReplaceString(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "ss|i", a))
        return;
    lastMacroReplace = {std::string(textOf(a, 0)), std::string(textOf(a, 1)),
                        count == 3 ? unsigned(numberOf(a, 2)) : currentSearchFlags(), true};
    setInteger(o, start, runMacroReplace(lastMacroReplace) ? 1 : 0);
}

void MLIReplaceAgain(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    // Without an earlier ReplaceString nothing runs and the result is 0.
    bool found = lastMacroReplace.valid && runMacroReplace(repeated(lastMacroReplace));
    setInteger(o, start, found ? 1 : 0);
}

void MLIInsertText(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "s|ai", a))
        return;
    TCEditor *editor = committedTarget();
    if (editor == nullptr) {
        setInteger(o, start, 0);
        return;
    }
    // The second argument may be of any type; its truth value decides whether the inserted text is
    // selected.
    bool select = count >= 2 && o->isTrue(a[1].get());
    bool move = true;
    if (count == 3) {
        int how = numberOf(a, 2);
        // 0 leaves the cursor before the text, 1 moves it past the text, any other number moves it
        // unless keepCursorOnPaste is set; without the argument it moves.
        move = how == 0 ? false : how == 1 ? true : !TCEditor::keepCursorOnPaste;
    }
    // A CR or an LF alone is a line end of its own.
    std::string text;
    std::string_view given = textOf(a, 0);
    appendWithCrLf(text, given.data(), given.size());
    editor->keepCursorOnCharacter(); // the text goes in between characters
    // Taken before the insert, so that the cursor can be put back here when it is not to move.
    const uint32_t before = uint32_t(editor->cursorPointer() - editor->buffer);
    bool inserted = editor->insertText(text.data(), 0, uint32_t(text.size()), true, select, true);
    if (inserted) {
        if (!move)
            editor->moveToOffset(before);
        editor->trackCursor(false);
        editor->update(updateWholeView);
    }
    setInteger(o, start, inserted ? 1 : 0);
}

void MLIGetCursorX(TMLIBase *o, int start, int count)
{
    if (o->checkCount(count, 0, 0))
        setInteger(o, start, macroTargetEditor ? macroTargetEditor->cursorX : 0);
}

void MLIGetCursorY(TMLIBase *o, int start, int count)
{
    if (o->checkCount(count, 0, 0))
        setInteger(o, start, macroTargetEditor ? macroTargetEditor->cursorY : 0);
}

void MLISetCursorXY(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "i|i", a))
        return;
    TCEditor *editor = macroTargetEditor;
    if (editor == nullptr) {
        setInteger(o, start, 0);
        return;
    }
    // A negative column becomes 0; a line number is clamped to the text, so with 10 lines a line
    // of 25 becomes 9, and without it the cursor stays on its line.
    int x = std::max(numberOf(a, 0), 0);
    int y = count == 2 ? std::clamp(numberOf(a, 1), 0, editor->limit.y > 0 ? editor->limit.y - 1 : 0)
                       : editor->cursorY;
    editor->gotoPosition(x, y, true);
    editor->keepCursorOnCharacter();
    editor->trackCursor(false);
    editor->update(updateCursor);
    // The result is the line the cursor ended on.
    setInteger(o, start, editor->cursorY);
}

void MLIGetSyntaxLang(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    // A negative syntax index means no syntax, which gives an empty string.
    const char *name = macroTargetEditor && macroTargetEditor->syntaxIndex >= 0
                           ? syntaxNameByIndex(macroTargetEditor->syntaxIndex)
                           : nullptr;
    setString(o, start, name ? name : "");
}

void MLISelectWindowNumber(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "i", a))
        return;
    int answer = HostSelectWindow(numberOf(a, 0));
    // Only a successful switch retargets the macros to the host's current editor.
    if (answer)
        macroTargetEditor = HostCurrentEditor();
    setInteger(o, start, answer);
}

void MLIGetCurWindowNumber(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 0, 0))
        return;
    // 0 when there is no editor or its owner is not a window.
    auto *window = macroTargetEditor ? dynamic_cast<TWindow *>(macroTargetEditor->owner) : nullptr;
    setInteger(o, start, window ? window->number : 0);
}

void MLIGetMaxWindowNumber(TMLIBase *o, int start, int count)
{
    // Always 0.
    if (o->checkCount(count, 0, 0))
        setInteger(o, start, 0);
}

// Adds a binding to the expanded key bindings. Whatever lies in its way gives way: a
// binding on its path, or every binding below it when it is a prefix of them. False
// for a sequence longer than any binding may have.
bool addBinding(TLispKeyBind &binding)
{
    TKeySeqCol keys;
    for (uint16_t key : binding.keys)
        keys.insertValue(key);
    TComSeqCol commands;
    for (uint16_t command : binding.commands)
        commands.insertValue(command);
    // A macro binding passes its macro name text, a command binding its sequence of command
    // numbers; the kind tells the key table which.
    void *data = binding.kind == lispBindMacro ? static_cast<void *>(binding.macro.data()) : &commands;
    for (;;) {
        int firstBelow = 0;
        int answer = editorKeyBindings.addKeySequence(&keys, data, binding.kind, &firstBelow);
        if (answer == TKeyTranslate::sequenceAdded)
            return true;
        if (answer == TKeyTranslate::sequenceTooLong)
            return false;
        // Any other answer is the index of a binding in the way; for a prefix, firstBelow is the
        // first binding it would cover. That one is deleted and the add tried again, so a key that
        // is a prefix of three bindings takes three deletions before it goes in.
        editorKeyBindings.deleteBinding(unsigned(answer == TKeyTranslate::sequenceIsPrefix ? firstBelow : answer));
    }
}

// The change KeyBindings makes to the global key bindings; open while it runs.
KeyBindingsChange keyBindingsChange(editorKeyBindings);

void MLIKeyBindings(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 1))
        return;
    KeyBindingsChange &change = keyBindingsChange;
    // When begin fails the result is 0 and no binding is touched.
    if (!change.begin()) {
        setInteger(o, start, 0);
        return;
    }
    for (int i = 0; i < count; ++i) {
        MLIArgument binding = o->argument(start, i);
        // A value of another type sets the type error; a failed evaluation has set its own. Either
        // way the bindings already added are rolled back and there is no result.
        if (binding && !binding->is(lispKeyBind))
            o->setError(mliWrongParameterType);
        if (!binding || !binding->is(lispKeyBind)) {
            change.rollBack();
            return;
        }
        bool added = false;
        // Running out of memory while adding counts as a failed add, so the change is rolled back
        // instead of left open.
        try {
            added = addBinding(*static_cast<TLispKeyBind *>(binding.get()));
        } catch (const std::bad_alloc &) {
        }
        if (!added) {
            change.rollBack();
            setInteger(o, start, 0);
            return;
        }
    }
    // Only when every binding went in is the change committed; the result is what commit reports.
    setInteger(o, start, change.commit() ? 1 : 0);
}

// Reads key texts separated by commas and blanks; false at an unknown key name.
bool parseKeyTexts(std::string_view text, std::vector<uint16_t> &keys)
{
    size_t i = 0;
    while (i < text.size()) {
        // Commas and blanks both separate; the empty piece between ", " is skipped, so two names
        // joined by ", " give two keys.
        size_t end = text.find_first_of(", ", i);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > i) {
            unsigned code = 0;
            if (TextToKeyCode(std::string(text.substr(i, end - i)).c_str(), code) != 0)
                return false;
            keys.push_back(uint16_t(code));
        }
        i = end + 1;
    }
    // A text with no key name in it, empty or only separators, is rejected too.
    return !keys.empty();
}

void MLIBindKey(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2))
        return;
    MLIArgument keyText = o->stringArgument(start, 0);
    if (!keyText)
        return;
    std::vector<uint16_t> keys;
    if (!parseKeyTexts(keyText.string()->view(), keys)) {
        o->setError(mliInvalidKeySequence);
        return;
    }
    MLIArgument first = o->argument(start, 1);
    if (!first)
        return;
    if (!first.string() && !first.integer()) {
        o->setError(mliWrongParameterType);
        return;
    }
    // A string names a macro, which allows no further arguments.
    if (first.string()) {
        if (count != 2) {
            o->setError(mliWrongParameterCount);
            return;
        }
        o->setResult(start, new TLispKeyBind(std::move(keys), std::string(first.string()->view())));
        return;
    }
    // Command numbers are cut to 16 bits; every further argument must be an integer command.
    std::vector<uint16_t> commands{uint16_t(first.integer()->value)};
    for (int i = 2; i < count; ++i) {
        MLIArgument command = o->integerArgument(start, i);
        if (!command)
            return;
        commands.push_back(uint16_t(command.integer()->value));
    }
    o->setResult(start, new TLispKeyBind(std::move(keys), std::move(commands)));
}

const char *systemInfo(int selector)
{
    switch (selector) {
    case 0: return "ncursesw";
    case 1: return "Linux";
    case 3: return "x86";
    case 4: return "GCC";
    case 5: return "glibc";
    // Selector 2 and any unknown selector give an empty string.
    default: return "";
    }
}

void MLIGetSystemInfo(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (o->readArguments(start, count, "i", a))
        setString(o, start, systemInfo(numberOf(a, 0)));
}

} // namespace

// findCommand searches this table before the base commands, so a name here wins over a base
// command of the same name; the null pair ends it.
const MLICommandName editorMacroCommandNames[] = {
    {"SendCommands", MLISendCommands},
    {"InsertText", MLIInsertText},
    {"defmacro", MLIDefMacro},
    {"RunProgram", MLIRunProgram},
    {"WhichEditor", MLIWhichEditor},
    {"GetSelection", MLIGetSelection},
    {"WordUnderCursor", MLIWordUnderCursor},
    {"RunProgramRedir", MLIRunProgramRedir},
    {"ShowInStatusLine", MLIShowInStatusLine},
    {"ComplChoose", MLIComplChoose},
    {"getenv", MLIGetenv},
    {"GetSyntaxAtCursor", MLIGetSyntaxAtCursor},
    {"ForceUpdate", MLIForceUpdate},
    {"AskString", MLIAskString},
    {"OpenFile", MLIOpenFile},
    {"MessageBox", MLIMessageBox},
    {"EvalString", MLIEvalString},
    {"ShowInMessageWindow", MLIShowInMessageWindow},
    {"SelectionExists", MLISelectionExists},
    {"FindString", MLIFindString},
    {"GetCursorX", MLIGetCursorX},
    {"GetCursorY", MLIGetCursorY},
    {"SetCursorXY", MLISetCursorXY},
    {"GetSyntaxLang", MLIGetSyntaxLang},
    {"FindAgain", MLIFindAgain},
    {"ReplaceString", MLIReplaceString},
    {"ReplaceAgain", MLIReplaceAgain},
    {"SelectWindowNumber", MLISelectWindowNumber},
    {"GetCurWindowNumber", MLIGetCurWindowNumber},
    {"GetMaxWindowNumber", MLIGetMaxWindowNumber},
    {"KeyBindings", MLIKeyBindings},
    {"BindKey", MLIBindKey},
    {"GetSystemInfo", MLIGetSystemInfo},
    {nullptr, nullptr},
};

TMLIEditor::TMLIEditor(TMLIArrayBase *aStack, TLispVariableCol *aVariables, std::ostream *aOut)
    : TMLIBase(aStack, aVariables, aOut), macros(new TMacrosColl(10, 10))
{
}

// The macros collection is owned by the interpreter and destroyed with it, definitions included.
TMLIEditor::~TMLIEditor() { TObject::destroy(macros); }

MLICommandFunc TMLIEditor::findCommand(const char *name)
{
    if (MLICommandFunc function = findInCommandTable(editorMacroCommandNames, name))
        return function;
    return TMLIBase::findCommand(name);
}

TLispVar *TMLIEditor::findConstant(const char *name)
{
    // A prefixed name whose rest is unknown falls through to the base constants; a known one gives
    // a new integer that the stack owns, e.g. cmc with editor command index 5 gives 605.
    int value;
    if (std::strncmp(name, "cmc", 3) == 0) {
        if ((value = EditorCommandNumber(name + 3)) >= 0)
            return new TLispInteger(firstEditorCommand + value);
    } else if (std::strncmp(name, "cme", 3) == 0) {
        if ((value = HostCommandNumber(name + 3)) >= 0)
            return new TLispInteger(value + hostCommandBase);
    } else if (std::strncmp(name, "edf", 3) == 0) {
        if (MacroConstantValue(name + 3, value))
            return new TLispInteger(value);
    }
    return TMLIBase::findConstant(name);
}
