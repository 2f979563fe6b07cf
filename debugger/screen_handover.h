#pragma once
// Handing the terminal to the program while it runs. The suspend hook only marks the
// interface as handed over; the terminal really goes to the program when it still runs
// after a short delay, or at once when it writes output or the user types. Until the
// program stops, the user's keys are relayed to its pseudo-terminal and its output to
// the screen. A step that stops sooner never leaves the interface's screen.

// How long a run may last before the terminal is handed over.
inline constexpr int handOverDelayMs = 150;

// Installs the relay with the bridge.
void InstallScreenHandOver();
// The suspendScreen and resumeScreen hooks.
void SuspendApplication();
void ResumeApplication();
// Called again and again while a run command waits for the program.
void RelayProgramTerminal();
// True while the terminal really belongs to the program.
bool ScreenHandedOver();

// The program's screen until the next key or mouse click (Alt+F5).
void ShowUserScreen();
