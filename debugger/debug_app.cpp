/*
 * The debugger's Turbo Vision application. It builds the menu bar and status line, routes commands
 * and source broadcasts to the command procedures, chooses the application palette, and does
 * periodic work while idle. handleEvent lets TApplication handle each event first, then passes
 * debugger commands and broadcasts on. idle then services the program's terminal, the signal wake
 * descriptor, termination requests and interrupt requests, in that order.
 */
#include "debugger/debug_app.h"

#include "debugger/app_commands.h"
#include "debugger/app_palette.h"
#include "debugger/debugger_commands.h"
#include "debugger/screen_handover.h"
#include "debugger/termination.h"
#include "mainsrc/view/editor_colors.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/keys.h"
#include "tvision/menu.h"
#include "tvision/menu_bar.h"
#include "tvision/palette.h"
#include "tvision/screen.h"
#include "tvision/status_line.h"

namespace {

// Every menu and status text passes through TranslateText.
const char *T(const char *text) { return TranslateText(text); }

// An item with kbNoKey has no hot key of its own.
constexpr ushort kbNoKey = 0;

// These combine a key code with a modifier code by OR, as tvision's key constants expect.
constexpr ushort alt(ushort key) { return ushort(key | kbAltRCode); }
constexpr ushort ctrl(ushort key) { return ushort(key | kbCtrlCode); }
constexpr ushort shift(ushort key) { return ushort(key | kbShiftCode); }

// The last application-palette setting getPalette saw.
int lastPaletteSetting = -1;

} // namespace

// TProgInit is given the factory functions that build the status line, the menu bar and the
// desktop.
TDebugApp::TDebugApp() : TProgInit(&TDebugApp::initStatusLine, &TDebugApp::initMenuBar, &TApplication::initDeskTop)
{
}

TMenuBar *TDebugApp::initMenuBar(TRect r)
{
    // Makes the bar the single top row of the given area.
    r.b.y = r.a.y + 1;
    TSubMenu &system = *new TSubMenu("~\xF0~", alt(kbSpace)) +
                       *new TMenuItem(T("about PE~L~IX"), cmAbout, kbNoKey, hcNoContext);
    // The '~' marks the highlighted letter, and the third argument is the key bound to the item.
    // The last argument is only the text displayed beside it.
    TSubMenu &file = *new TSubMenu(T("~F~ile"), alt(kbF)) +
                     *new TMenuItem(T("~O~pen"), cmOpenFile, kbF3, hcNoContext, "F3") +
                     *new TMenuItem(T("~Q~uit"), cmQuitDebugger, alt(kbX), hcNoContext, "Alt+X") + newLine() +
                     *new TMenuItem(T("~G~oto Line..."), cmGotoLine, kbNoKey, hcNoContext, "Ctrl+J") +
                     *new TMenuItem(T("~J~ump to function"), cmJumpToFunction, alt(kbF2), hcNoContext, "Alt+F2");
    TSubMenu &run =
        *new TSubMenu(T("~R~un"), alt(kbR)) +
        *new TMenuItem(T("~R~un"), cmRun, ctrl(kbF9), hcNoContext, "Ctrl+F9") +
        *new TMenuItem(T("~S~tep over"), cmStepOver, kbF8, hcNoContext, "F8") +
        *new TMenuItem(T("Step over (No display swap)"), cmStepOverNoSwap, shift(kbF8), hcNoContext, "Shift+F8") +
        *new TMenuItem(T("~T~race into"), cmTraceInto, kbF7, hcNoContext, "F7") +
        *new TMenuItem(T("Trace into (No display swap)"), cmTraceIntoNoSwap, shift(kbF7), hcNoContext, "Shift+F7") +
        *new TMenuItem(T("~G~o to cursor"), cmGoToCursor, kbF4, hcNoContext, "F4") +
        *new TMenuItem(T("Go to cursor (No display swap)"), cmGoToCursorNoSwap, shift(kbF4), hcNoContext,
                       "Shift+F4") +
        *new TMenuItem(T("~P~rogram reset"), cmProgramReset, ctrl(kbF2), hcNoContext, "Ctrl+F2") + newLine() +
        *new TMenuItem(T("~M~ain function"), cmMainFunction, kbNoKey, hcNoContext) +
        *new TMenuItem(T("~A~rguments ..."), cmArguments, kbNoKey, hcNoContext);
    TSubMenu &debug =
        *new TSubMenu(T("~D~ebug"), alt(kbD)) +
        *new TMenuItem(T("~S~et/Reset Breakpoint"), cmToggleBreakpoint, ctrl(kbF8), hcNoContext, "Ctrl+F8") +
        *new TMenuItem(T("~E~valuate/Modify"), cmEvaluate, ctrl(kbF4), hcNoContext, "Ctrl+F4") +
        *new TMenuItem(T("~W~atch an expression"), cmAddWatch, ctrl(kbF7), hcNoContext, "Ctrl+F7") +
        *new TMenuItem(T("~B~reakpoints"), cmBreakpoints, kbNoKey, hcNoContext) + newLine() +
        *new TMenuItem(T("~D~isassembler window"), cmDisassembler, kbNoKey, hcNoContext) +
        *new TMenuItem(T("D~a~ta window"), cmDataWindow, kbNoKey, hcNoContext) +
        *new TMenuItem(T("S~t~ack window"), cmStackWindow, kbNoKey, hcNoContext) +
        *new TMenuItem(T("~C~all stack"), cmCallStack, ctrl(kbF3), hcNoContext, "Ctrl+F3") +
        *new TMenuItem(T("List of ~F~unctions"), cmFunctionList, kbNoKey, hcNoContext) + newLine() +
        *new TMenuItem(T("~I~nspect data"), cmInspect, ctrl(kbF6), hcNoContext, "Ctrl+F6");
    TSubMenu &options = *new TSubMenu(T("~O~ptions"), alt(kbO)) +
                        *new TMenuItem(T("~D~irectories for sources"), cmSourceDirectories, kbNoKey, hcNoContext) +
                        *new TMenuItem(T("~P~references"), cmPreferences, kbNoKey, hcNoContext) +
                        *new TMenuItem(T("~S~ave options"), cmSaveOptions, kbNoKey, hcNoContext) +
                        *new TMenuItem(T("~L~oad options"), cmLoadOptions, kbNoKey, hcNoContext);
    TSubMenu &windows = *new TSubMenu(T("~W~indows"), alt(kbW)) +
                        *new TMenuItem(T("~S~ize/move"), cmResize, ctrl(kbF5), hcNoContext, "Ctrl+F5") +
                        *new TMenuItem(T("~Z~oom"), cmZoom, kbF5, hcNoContext, "F5") +
                        *new TMenuItem(T("~N~ext"), cmNext, kbF6, hcNoContext, "F6") +
                        *new TMenuItem(T("~P~revious"), cmPrev, shift(kbF6), hcNoContext, "Shift+F6") +
                        *new TMenuItem(T("~C~lose"), cmClose, alt(kbF3), hcNoContext, "Alt+F3") + newLine() +
                        *new TMenuItem(T("~W~atches"), cmWatches, kbNoKey, hcNoContext) +
                        *new TMenuItem(T("~U~ser screen"), cmUserScreen, alt(kbF5), hcNoContext, "Alt+F5") +
                        *new TMenuItem(T("~W~indow list"), cmWindowList, alt(kb0), hcNoContext, "Alt+0");
    // The '+' operators link the submenus in order, and the bar is given the whole chain.
    return new TMenuBar(r, system + file + run + debug + options + windows);
}

TStatusLine *TDebugApp::initStatusLine(TRect r)
{
    // Makes the status line the single bottom row.
    r.a.y = r.b.y - 1;
    // tvision uses the first definition whose help-context range holds the current context. The
    // function-name and watch-list definitions must therefore come before the catch-all range 0 to
    // 0xFFFF.
    TStatusDef &functionName = *new TStatusDef(hcFunctionNameInput, hcFunctionNameInput) +
                               *new TStatusItem(T("~Ctrl+F1~ Select from a list"), ctrl(kbF1), cmSelectFunction);
    TStatusDef &watchList = *new TStatusDef(hcWatchList, hcWatchList) +
                            *new TStatusItem(T("~Ins~ Add"), kbInsert, cmAddWatch) +
                            *new TStatusItem(T("~Del~ Delete"), kbDelete, cmDeleteWatch) +
                            *new TStatusItem(T("~Enter~ Edit"), kbEnter, cmEditWatch) +
                            *new TStatusItem(T("~F5~ Zoom"), kbF5, cmZoom) +
                            *new TStatusItem(T("~Alt+X~ Quit"), alt(kbX), cmQuit) +
                            *new TStatusItem(T("~F10~ Menu"), kbF10, cmMenu);
    // Items with no text are not drawn, but their keys still issue their commands.
    TStatusDef &general = *new TStatusDef(0, 0xFFFF) + *new TStatusItem(nullptr, alt(kbX), cmQuitDebugger) +
                          *new TStatusItem(T("~F7~ Trace"), kbF7, cmTraceInto) +
                          *new TStatusItem(T("~F8~ Step"), kbF8, cmStepOver) +
                          *new TStatusItem(T("~F4~ Goto"), kbF4, cmGoToCursor) +
                          *new TStatusItem(T("~^F2~ Reset"), ctrl(kbF2), cmProgramReset) +
                          *new TStatusItem(T("~^F8~ Break"), ctrl(kbF8), cmToggleBreakpoint) +
                          *new TStatusItem(T("~^F4~ Eval"), ctrl(kbF4), cmEvaluate) +
                          *new TStatusItem(T("~^F9~ Run"), ctrl(kbF9), cmRun) +
                          *new TStatusItem(nullptr, ctrl(kbF7), cmAddWatch) +
                          *new TStatusItem(nullptr, alt(kbF5), cmUserScreen) +
                          *new TStatusItem(nullptr, alt(kb0), cmWindowList) +
                          *new TStatusItem(nullptr, kbF10, cmMenu) +
                          *new TStatusItem(nullptr, kbF2, cmSaveViewerToFile);
    return new TStatusLine(r, functionName + watchList + general);
}

void TDebugApp::handleEvent(TEvent &event)
{
    // The standard quit, such as Alt+X in the watch-list status line, is turned into the
    // debugger's own quit before TApplication sees it.
    if (event.what == evCommand && event.message.command == cmQuit)
        event.message.command = cmQuitDebugger;
    TApplication::handleEvent(event);
    if (event.what == evCommand) {
        ushort command = event.message.command;
        // The range is checked before the call. A command left unhandled stays uncleared for other
        // views.
        if (command >= firstDebuggerCommand && command <= lastDebuggerCommand && RunDebuggerCommand(command))
            clearEvent(event);
    } else if (event.what == evBroadcast) {
        if (HandleSourceBroadcast(event.message.command, event.message.infoPtr))
            clearEvent(event);
    }
}

TPalette &TDebugApp::getPalette() const
{
    // Each palette is built once. The black-and-white one shares the colour bytes.
    static TPalette colour(DebuggerColourPalette());
    static TPalette blackWhite(DebuggerColourPalette());
    static TPalette monochrome(DebuggerMonochromePalette());
    // lastPaletteSetting starts at -1, so the first call also clears editorColorMapLoaded. A later
    // change of setting makes the editor colour map load again.
    if (appPalette != lastPaletteSetting) {
        lastPaletteSetting = appPalette;
        editorColorMapLoaded = false;
    }
    switch (appPalette) {
    case apBlackWhite:
        return blackWhite;
    case apMonochrome:
        return monochrome;
    // Any setting other than black-and-white or monochrome gets the colour palette.
    default:
        return colour;
    }
}

void TDebugApp::idle()
{
    TApplication::idle();
    KeepProgramTerminalIdle();
    // Without a screen backend the wake descriptor is drained on every idle call. With one, it is
    // drained only when the descriptor is readable.
    if (!TScreen::backend() || TScreen::backend()->takeReadable(SignalWakeFd()))
        DrainSignalWake();
    // When a termination request is answered, the interrupt request is left for a later idle call.
    if (AnswerTerminationRequest())
        return;
    if (TakeInterruptRequest())
        AskToInterrupt();
}
