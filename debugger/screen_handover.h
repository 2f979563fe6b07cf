#pragma once
// Handing the terminal to the program while it runs. The suspend hook only marks the
// interface as handed over; the terminal really goes to the program when it still runs
// a short delay after it started. Keys typed ahead wait in the interface's queue; when
// the program gets the screen, the interface's command keys among them stay its own and
// the rest are the program's, whether the interface had read them already (text in the
// same read as the key that started the run) or not (all the interface's when the
// program stopped before that). Until the program stops,
// the user's keys are relayed to its pseudo-terminal and its output to the screen. A step
// that stops sooner never leaves the interface's screen: what it printed is kept for the
// user screen and the next hand-over. The pseudo-terminal always has the real terminal's
// size.

// How long the program may run before the terminal is handed over: 150 ms, or the
// milliseconds in $PELIX_HANDOVER_DELAY_MS (tests on a busy machine).
int HandOverDelayMs();
// Two Ctrl+C this close together interrupt a program that reads Ctrl+C as a byte.
inline constexpr int doubleCtrlCMs = 1000;

// Installs the relay with the bridge and has the event loop wake for the program's output.
void InstallScreenHandOver();
// What the user expects of a run: a step, trace or go to cursor ends at once (so does a
// function the interface calls for an expression); Run lasts until the program stops.
enum class RunExpected { endsAtOnce, lasts };
// A run command (step, run, go to cursor) begins: what was typed so far is read into
// the interface's queue (the hand-over sorts it). EndRunCommand when it is done; the
// start of a program without a run command reads what was typed until then.
// During a run that ends at once the interface's command keys typed while the program
// has the screen stay its own too, queued in order, unless the program reads its terminal
// key by key: such a program gets every key, as during a run that lasts.
void KeepKeysTypedBeforeRun(RunExpected run);
void EndRunCommand();
// The suspendScreen and resumeScreen hooks.
void SuspendApplication();
void ResumeApplication();
// Called while a run command waits for the program; returns when it wants to be called
// again (milliseconds, -1: only when something happens).
int RelayProgramTerminal();
// True while the terminal really belongs to the program.
bool ScreenHandedOver();
// The event loop's idle work: keeps what the stopped program (or a child of it) writes,
// and passes a new terminal size on to the program.
void KeepProgramTerminalIdle();

// The program's screen until the next key or mouse click (Alt+F5).
void ShowUserScreen();
