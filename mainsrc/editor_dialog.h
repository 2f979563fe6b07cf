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
enum EditorQuestion {
    edOutOfMemory = 0,      // unsigned long: the size wanted, when known
    edReadError = 1,        // const char *: the file name
    edSaveModify = 4,       // const char *: the file name
    edSaveUntitled = 5,
    edSplitLongLine = 14,
    edReadOnlyFile = 18,    // const char *: the file name
    edAttributesFailed = 19,
    edLineTooLong = 26,
    edNoPMacrosAvail = 29,
    edChoosePMacro = 30,    // PseudoMacroChoice *: the list and the chosen index
    edCreateTempFailed = 34,
    edExpansionTooLarge = 35, // const char *: the file name; unsigned long: the limit
};
