#pragma once
#include <cstdarg>

// The question callback through which the editor asks its host application. It takes
// a question number and arguments that depend on it, and returns a command code
// (cmCancel 11, cmYes 12, cmNo 13, cmOK 10). Tests replace it with a recorder.
using TEditorDialog = unsigned (*)(int question, ...);

// Answers cmCancel to every question without showing anything.
unsigned defaultEditorDialog(int question, ...);

extern TEditorDialog editorDialog;

// The questions, with the arguments each passes.
enum EditorQuestion : int {
    edOutOfMemory = 0,        // unsigned long: the size wanted, when known
    edReadError = 1,          // const char *: the file name
    edWriteError = 2,         // const char *: the file name
    edCannotCreate = 3,       // const char *: the file name
    edSaveModify = 4,         // const char *: the file name
    edSaveUntitled = 5,
    edSaveAs = 6,             // char *: the file name buffer
    edFind = 7,               // FindDialogRecord *, its regEx member (find_dialogs.h)
    edSearchFailed = 8,
    edReplace = 9,            // ReplaceDialogRecord *, its regEx member
    edReplacePrompt = 10,     // TPoint *: where the text found is shown
    edGotoLine = 12,          // int *: the 1-based line, in and out
    edLocalOptions = 13,      // LocalOptionsRecord *
    edSplitLongLine = 14,
    edGlobalOptions = 15,     // GlobalOptionsRecord *
    edJumpToFunction = 16,    // int *line (out), text, length, word, file name, syntax name
    edCannotKeepTime = 17,
    edReadOnlyFile = 18,      // const char *: the file name
    edAttributesFailed = 19,
    edWriteBlock = 20,        // char *: the file name buffer
    edReadBlock = 21,         // char *: the file name buffer
    edRewriteWholeText = 22,
    edOverwrite = 23,         // const char *: the name (save as: int, the name is unchanged); also a
                              // name that is not a regular file, for a block
    edOverwriteFile = 24,     // const char *: the file name
    edBackupFailed = 25,      // const char *: the file name
    edLineTooLong = 26,
    edRectangleTooHigh = 27,
    edNoPMacrosAvail = 29,
    edChoosePMacro = 30,      // PseudoMacroChoice *: the list and the chosen index
    edJumpToPrototype = 31,   // as edJumpToFunction
    edArbitraryIndent = 32,   // char *: a 256-byte buffer for the text
    edSaveCompressed = 33,    // const char *: the file name
    edCreateTempFailed = 34,
    edExpansionTooLarge = 35, // const char *: the file name; unsigned long: the limit
};

// The answers: the command codes of the buttons.
enum EditorAnswer : unsigned {
    answerOK = 10,
    answerCancel = 11,
    answerYes = 12,
    answerNo = 13,
};
