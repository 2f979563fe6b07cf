#pragma once
// The one macro interpreter of the program and its connection to the editor: a macro
// file run at start, single forms run for the editor's macro commands, and the report
// of errors to the host's message window.
#include <string>
#include <vector>

class TCEditor;
class TMacrosColl;

// Creates the interpreter unless there is one; whether there is one now.
bool CreateMacroInterpreter();
// Deletes the interpreter with its values, variables and defined macros.
void DestroyMacroInterpreter();

// Creates the interpreter and runs the macro file, unless one is loaded. A file that
// cannot be read leaves the interpreter without macros.
void InitMacros(const char *fileName);
void DeInitMacros();

// Runs the form at the start of `text`; the position just behind its closing
// parenthesis, or null on failure (the error is kept for ReportMacroError). Verbose
// runs tell the message window what they run and what it gave.
const char *InterpretMacroCode(const char *text, bool verbose);
// Runs every top-level form of a macro file text (";" comments to the line end); 1, or
// 0 at the first form that fails.
int RunMacroFileText(const char *text);

// Results of the run operations.
enum MacroRunResult : int {
    macroRunFailed = 0,
    macroNoneDefined = 1,
    macroRan = 2,
    macroNotFound = 3,
    macroNoInterpreter = 4,
};
int ChooseAndRunMacro();
int RunLastMacro();
// The name is compared exactly, letter case included.
int RunMacroByName(const char *name, bool verbose);
TMacrosColl *GetMacroCollection();
// The index chosen in the list of macro names, or -1 when cancelled.
int MacroListDialog(TMacrosColl *collection);

// The lines of the report of the last error.
std::vector<std::string> MacroErrorReport();
void ReportMacroError();

// Runs a form on an editor: macroRan or macroRunFailed (reported).
int RunMacroText(TCEditor *editor, const char *text, bool verbose);
void ChooseMacroCommand(TCEditor *editor);
void RepeatMacroCommand(TCEditor *editor);
// A text beginning with "(" runs as code, any other is a macro name; macroNotFound
// for no text.
int RunBoundMacro(TCEditor *editor, const char *text, bool verbose);
