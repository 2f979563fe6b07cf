#pragma once
// What the debugger offers the embedded editor: finding source files, running an outside
// command and translating its messages.

// Fills editorHostServices and the editor's other hooks, and installs the editor's
// notices (InstallEditorNotices).
void InstallEditorServices();
// Shows the editor's notices on the application's screen: message boxes, the
// "Parsing file" progress window, the bell and the busy indicator.
void InstallEditorNotices();

// Runs a command line with system(); its standard output and errors can go to temporary
// files, and with `suspend` the terminal is handed back while it runs. Returns system's
// result.
int RunExternalCommand(const char *command, int redirectError, int redirectOutput, int suspend);

// The editor's message-window line (text, file, line, column, flags). The debugger has
// no message window, so the line is dropped.
void ShowMessageLine(const char *text, const char *file, int line, int column, int flags);
