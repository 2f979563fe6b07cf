#pragma once
// What a terminal is known to do beyond what its terminfo entry says.

struct TTerminalQuirks {
    bool erasesInBackground = false;   // erases (ECH, EL) in the background colour that is set
    bool repeatsCharacters = false;    // repeats the last character written (REP, CSI n b)
};

// tmux from 3.2 on does both, though its terminfo entries claim neither; it names itself
// in TERM_PROGRAM and TERM_PROGRAM_VERSION. A screen session run inside tmux inherits
// those and sets STY: it is taken at its terminfo's word.
TTerminalQuirks terminalQuirks(const char *termProgram, const char *termProgramVersion, const char *screenSession);

// The quirks of the terminal this process runs in, from its environment.
TTerminalQuirks environmentTerminalQuirks();
