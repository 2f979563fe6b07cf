/*
 * Keeps one macro interpreter, the loaded macro file text, the last chosen macro and the last
 * error in one file-level record, and runs macro code through it. InitMacros reads the file once
 * and runs each top-level form. Chosen, repeated and bound macros run through withTarget, which
 * sets the editor the macros act on and reports a failed run. Stored macros and bound texts run
 * from a copy, because a macro can replace the text it came from. The error is kept at the moment
 * of failure and shown later as a short report.
 */
#include "mainsrc/macros/macro_runtime.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "dialogs/piped_input_line.h"
#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/macros/slisp_editor.h"
#include "tvision/regular_file.h"
#include "tvision/button.h"
#include "tvision/dialog.h"
#include "tvision/label.h"
#include "tvision/list_box.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/translation.h"

namespace {

constexpr int macroListHelpContext = 716;
// Report lines are cut to this many characters; the snprintf buffer has one more byte for the
// terminator.
constexpr size_t reportLineLength = 255;

struct MacroError {
    int code = 0;
    std::string errorClass, message, context;
};

struct MacroRuntime {
    std::unique_ptr<TMLIEditor> interpreter;
    std::unique_ptr<char[]> fileText;
    int lastMacro = -1;
    MacroError lastError;
};

MacroRuntime runtime;

const char *tr(const char *text) { return TTranslation::translate(text); }

void keepError()
{
    TMLIEditor &lisp = *runtime.interpreter;
    // The error is copied at the moment of failure, so a later report does not depend on what the
    // interpreter does next.
    runtime.lastError = {lisp.error, lisp.getErrorClass(), lisp.getErrorText(), lisp.getErrorContext()};
    lisp.contextFlag = true;
}

// Reads a whole regular file in binary mode; null when it cannot be read.
std::unique_ptr<char[]> readWholeFile(const char *fileName)
{
    std::string text;
    if (!ReadRegularFile(fileName, text))
        return nullptr;
    // A nul-terminated copy, because RunMacroFileText scans until the terminator.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

// Runs a copy of `code`: the macro may redefine itself or change the key bindings,
// which frees the text it came from while it still runs.
int runCopyOf(const char *code, bool verbose)
{
    const std::string copy(code);
    return InterpretMacroCode(copy.c_str(), verbose) ? macroRan : macroRunFailed;
}

// Runs the macro at `index` of the collection when it exists.
int runMacroAt(int index, bool verbose)
{
    TMacrosColl *macros = runtime.interpreter->macros;
    // -1 (no macro chosen yet) or an index beyond the current collection gives macroNotFound
    // instead of indexing.
    if (index < 0 || index >= macros->getCount())
        return macroNotFound;
    return runCopyOf(macros->at(index)->code, verbose);
}

void reportIfFailed(int result)
{
    if (result == macroRunFailed)
        ReportMacroError();
}

// Runs `action` with the editor as the macro target, then updates the editor unless
// the macro closed it. A run inside another macro's run gives the outer macro its
// target back, or none when that editor went meanwhile.
template <typename Action>
int withTarget(TCEditor *editor, Action action)
{
    const EditorWatch outerTarget = macroTargetEditor;
    const EditorWatch target = editor;
    macroTargetEditor = editor;
    int result = action();
    reportIfFailed(result);
    if (target)
        target->update(updateWholeView);
    // The outer target is restored even after a failed run, so nested runs unwind in order.
    macroTargetEditor = outerTarget;
    return result;
}

} // namespace

bool CreateMacroInterpreter()
{
    // The interpreter is created only once; this returns true in every case.
    if (!runtime.interpreter)
        runtime.interpreter =
            std::make_unique<TMLIEditor>(new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &std::cout);
    return true;
}

void DestroyMacroInterpreter()
{
    runtime.interpreter.reset();
    runtime.lastMacro = -1;
    runtime.lastError = {};
}

void InitMacros(const char *fileName)
{
    // After a successful read, later calls do nothing. If the file could not be read, fileText
    // stays null and a later call tries again.
    if (runtime.fileText)
        return;
    macroTargetEditor = nullptr;
    CreateMacroInterpreter();
    runtime.fileText = readWholeFile(fileName);
    // An unreadable file is skipped without a message; only a failing form is reported.
    if (runtime.fileText && !RunMacroFileText(runtime.fileText.get()))
        ReportMacroError();
}

void DeInitMacros()
{
    DestroyMacroInterpreter();
    runtime.fileText.reset();
}

const char *InterpretMacroCode(const char *text, bool verbose)
{
    // Returns null both without an interpreter and on a failed run, so callers treat both as
    // failure.
    if (!runtime.interpreter)
        return nullptr;
    TMLIEditor &lisp = *runtime.interpreter;
    if (verbose)
        HostShowMessage("Running sLisp macro ...", true, false);
    TLispVar *result = lisp.run(text);
    if (result == nullptr) {
        keepError();
        return nullptr;
    }
    if (verbose) {
        HostShowMessage(tr("Return value:"), false, false);
        HostShowMessage(result->toStr().c_str(), false, false);
    }
    deleteIfTemporary(result);
    // The result points past the code that ran: the interpreter's furthest position when it is
    // set, otherwise the end of the text. RunMacroFileText continues from there.
    return lisp.furthest ? lisp.furthest : text + std::strlen(text);
}

int RunMacroFileText(const char *text)
{
    const char *p = text;
    while (*p) {
        // ';' skips to the end of the line, '(' starts a form, and any other byte is passed over.
        // The first failing form stops the file with 0.
        if (*p == ';') {
            while (*p && *p != '\n')
                ++p;
        } else if (*p == '(') {
            p = InterpretMacroCode(p, false);
            if (p == nullptr)
                return 0;
        } else {
            ++p;
        }
    }
    return 1;
}

int ChooseAndRunMacro()
{
    if (!runtime.interpreter)
        return macroNoInterpreter;
    TMacrosColl *macros = runtime.interpreter->macros;
    if (macros->getCount() == 0)
        return macroNoneDefined;
    int chosen = MacroListDialog(macros);
    // Cancelling is not an error: it returns macroRan without running anything, and lastMacro
    // keeps its old value.
    if (chosen < 0)
        return macroRan;
    runtime.lastMacro = chosen;
    return runMacroAt(chosen, false);
}

int RunLastMacro()
{
    if (!runtime.interpreter)
        return macroNoInterpreter;
    // Before any choice, lastMacro is -1, which gives macroNotFound.
    return runMacroAt(runtime.lastMacro, false);
}

int RunMacroByName(const char *name, bool verbose)
{
    if (!runtime.interpreter)
        return macroNoInterpreter;
    TMacrosColl *macros = runtime.interpreter->macros;
    // Exact, case-sensitive match; the first of several equal names wins.
    for (ccIndex i = 0; i < macros->getCount(); ++i)
        if (std::strcmp(macros->at(i)->name, name) == 0)
            return runMacroAt(i, verbose);
    return macroNotFound;
}

TMacrosColl *GetMacroCollection() { return runtime.interpreter ? runtime.interpreter->macros : nullptr; }

int MacroListDialog(TMacrosColl *collection)
{
    // Returns -1 without an application or collection, the same as Cancel.
    if (TProgram::application == nullptr || collection == nullptr)
        return -1;
    auto *dialog = new TDialog(TRect(0, 0, 36, 18), tr("sLisp macros"));
    dialog->options |= ofCentered;
    dialog->helpCtx = macroListHelpContext;
    auto *scrollBar = new TScrollBar(TRect(33, 2, 34, 14));
    dialog->insert(scrollBar);
    auto *list = new TSortedListBox(TRect(2, 2, 33, 14), 1, scrollBar);
    dialog->insert(list);
    dialog->insert(new TLabel(TRect(2, 1, 33, 2), tr("~M~acros"), list));
    dialog->insert(new TButton(TRect(6, 15, 16, 17), tr("O~K~"), cmOK, bfDefault));
    dialog->insert(new TButton(TRect(19, 15, 29, 17), tr("Cancel"), cmCancel, bfNormal));
    dialog->selectNext(false);
    // The list box shows the names: each item begins with its name.
    TListBoxRec record{collection, 0};
    // executeDialog hands the record to the dialog and writes the chosen index back into
    // record.selection.
    if (TProgram::application->executeDialog(dialog, &record) == cmCancel)
        return -1;
    return record.selection;
}

std::vector<std::string> MacroErrorReport()
{
    auto formatted = [](const char *format, const std::string &value) {
        char line[reportLineLength + 1];
        // snprintf cuts each formatted line to reportLineLength characters.
        std::snprintf(line, sizeof line, format, value.c_str());
        return std::string(line);
    };
    const MacroError &e = runtime.lastError;
    // The message is cut with substr to the same length, and the code context is shown between
    // ellipses.
    return {tr("Error in sLisp interpreter:"), formatted(tr("Type of error: %s"), e.errorClass),
            e.message.substr(0, reportLineLength), formatted("Code: ...%s...", e.context), tr("End of SLP")};
}

void ReportMacroError()
{
    std::vector<std::string> lines = MacroErrorReport();
    for (size_t i = 0; i < lines.size(); ++i)
        HostShowMessage(lines[i].c_str(), i == 0, false);
}

int RunMacroText(TCEditor *editor, const char *text, bool verbose)
{
    return withTarget(editor, [&] { return InterpretMacroCode(text, verbose) ? macroRan : macroRunFailed; });
}

void ChooseMacroCommand(TCEditor *editor)
{
    // Nothing is offered until a macro file has been read.
    if (!runtime.fileText)
        return;
    int result = withTarget(editor, ChooseAndRunMacro);
    // Only the empty collection gets a message box here; failed runs were already reported by
    // withTarget.
    if (result == macroNoneDefined)
        messageBox(tr("No macros defined"), mfError | mfOKButton);
}

void RepeatMacroCommand(TCEditor *editor)
{
    if (runtime.fileText)
        withTarget(editor, RunLastMacro);
}

int RunBoundMacro(TCEditor *editor, const char *text, bool verbose)
{
    // A missing or empty text returns macroNotFound without touching the target editor.
    if (text == nullptr || *text == 0)
        return macroNotFound;
    // The text lives in the key bindings, which the macro may replace.
    const std::string bound(text);
    // A text starting with '(' is code to run; any other text names a defined macro.
    if (bound[0] == '(')
        return RunMacroText(editor, bound.c_str(), verbose);
    return withTarget(editor, [&] { return RunMacroByName(bound.c_str(), verbose); });
}

void TCEditor::runSelectionAsMacro()
{
    commitEditLine();
    if (!selectionExists())
        return;
    // The selected bytes are copied into a string so that the code is nul-terminated and separate
    // from the buffer the macro may edit.
    std::string code(buffer + blockStart, blockEnd - blockStart);
    RunMacroText(this, code.c_str(), true);
}

void TCEditor::enterMacroCode(const char *initialText)
{
    if (TProgram::application == nullptr)
        return;
    // The input line edits this buffer, and executeDialog writes the entered text back into it.
    // snprintf cuts a longer initial text to 1023 characters.
    char code[1024] = {};
    if (initialText)
        std::snprintf(code, sizeof code, "%s", initialText);
    auto *dialog = new TDialog(TRect(0, 0, 64, 8), tr("Enter sLisp code to interprete"));
    dialog->options |= ofCentered;
    auto *input = new TInputLinePiped(TRect(2, 3, 62, 4), sizeof code, 0);
    dialog->insert(input);
    dialog->insert(new TButton(TRect(18, 5, 30, 7), tr("O~K~"), cmOK, bfDefault));
    dialog->insert(new TButton(TRect(32, 5, 44, 7), tr("Cancel"), cmCancel, bfNormal));
    dialog->selectNext(false);
    if (TProgram::application->executeDialog(dialog, code) != cmCancel)
        RunMacroText(this, code, true);
}
