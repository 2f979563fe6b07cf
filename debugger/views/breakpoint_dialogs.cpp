/*
 * Builds the breakpoint list dialog and the dialog that edits one breakpoint, both working on the
 * bridge's breakpoint table. ShowBreakpointsDialog runs the list modally in a loop: each button
 * ends the modal run with its command, the loop acts on the focused breakpoint through the bridge,
 * refreshes the viewer and runs again until Show, Cancel or Close. TBreakpointViewer formats each
 * row as fixed-width columns, and markItemText finds those same columns again by the same widths.
 * EditBreakpointDialog fills TBreakpointEditDialog from an existing record or from defaults, and
 * on OK writes the fields into a record passed to ModifyBreakpoint.
 */
#include "debugger/views/breakpoint_dialogs.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/function_list_dialog.h"
#include "debugger/views/control_helpers.h"
#include "debugger/views/view_commands.h"
#include "debugsupport/fit_button.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/history_ids.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/history.h"
#include "tvision/label.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/static_text.h"
#include "tvision/utf8_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr char checkMark = char(251);
// Room for a function's name: C++ symbols of templates run to thousands of bytes.
constexpr size_t functionNameRoom = 64 * 1024;
// Radio button values, in the order the edit dialog's items are made: File/Line first, Function
// second.
enum { typeFileLine = 0, typeFunction = 1 };

// text cut (never inside a character) or padded to width, left- or right-aligned.
std::string column(const std::string &text, int width, bool right = false)
{
    // A negative width counts as 0; for example "abc" at width 5 gives "abc  ", or "  abc" when
    // right-aligned.
    std::string cut = text.substr(0, utf8BoundaryBefore(text, size_t(std::max(width, 0))));
    // The pad is the width less the bytes kept, so the result is exactly width bytes long.
    std::string pad(size_t(std::max(width, 0)) - cut.size(), ' ');
    return right ? pad + cut : cut + pad;
}

// A breakpoint's file as the list shows it: a path under the working directory relative to
// it; a name longer than the column keeps its end, where the file's own name is.
std::string shownFileName(const char *fileName, int width)
{
    // A null file name shows as empty.
    std::string name = fileName ? fileName : "";
    if (!name.empty() && name[0] == '/') {
        std::error_code error;
        // If current_path fails, error is set and the name stays absolute; so does a path outside
        // the working directory, whose relative form starts with "..".
        auto relative = std::filesystem::path(name).lexically_relative(std::filesystem::current_path(error));
        if (!error && !relative.empty() && *relative.begin() != "..")
            name = relative.string();
    }
    // Example: width 10 and "src/long/file.cpp" (17 bytes) keep the bytes from 9 on, giving
    // "..file.cpp", 10 bytes; a width of 2 or less leaves the name whole.
    if (width > 2 && int(name.size()) > width)
        name = ".." + name.substr(utf8BoundaryAfter(name, name.size() - size_t(width - 2)));
    return name;
}

void setCommands(std::initializer_list<ushort> commands, bool enable)
{
    for (ushort command : commands) {
        if (enable)
            TView::enableCommand(command);
        else
            TView::disableCommand(command);
    }
}

// The first column: a disabled breakpoint shows as disabled, whatever gdb made of it; an
// enabled one gdb refused is never shown as set: '?' while it waits for the program's
// libraries, '!' once refused.
char stateMark(const BreakpointRecord &record)
{
    // A disabled breakpoint gets a blank, before its refusal is even looked at.
    if (!(record.flags & bfEnabled))
        return ' ';
    switch (record.refusal) {
    case BreakpointRefusal::awaitingLibraries:
        return '?';
    case BreakpointRefusal::refused:
        return '!';
    case BreakpointRefusal::none:
        break;
    }
    return checkMark;
}

// Enable and Disable follow the state of the focused breakpoint.
void followFocusedState(int index)
{
    // With no breakpoint at index, both commands stay as they were.
    BreakpointRecord *record = GetBreakpoint(index);
    if (!record)
        return;
    bool enabled = record->flags & bfEnabled;
    // Exactly one of Enable and Disable is on: the one that would change the state.
    setCommands({cmBreakpointEnable}, !enabled);
    setCommands({cmBreakpointDisable}, enabled);
}

// An input line with its history icon to the right of it.
template <class Line>
Line *insertWithHistory(TDialog *dialog, Line *line, ushort historyId)
{
    // The line goes in first; the history icon is three columns wide, on the line's own rows, just
    // right of it.
    dialog->insert(line);
    RegisterHistoryId(historyId);
    TRect bounds = line->getBounds();
    dialog->insert(new THistory(TRect(bounds.b.x, bounds.a.y, bounds.b.x + 3, bounds.b.y), line, historyId));
    return line;
}


} // namespace

// One column and no horizontal scroll bar.
TBreakpointViewer::TBreakpointViewer(const TRect &bounds, TScrollBar *aVScrollBar)
    : TBaseListViewer(bounds, 1, nullptr, aVScrollBar)
{
}

void TBreakpointViewer::update()
{
    // The range follows the table's count, so rows added or deleted by the loop show up here.
    setRange(GetBreakpointCount());
    drawView();
}

void TBreakpointViewer::getText(char *dest, int item, int maxLen)
{
    *dest = '\0';
    // dest must hold maxLen + 1 bytes; a missing record or no room leaves it empty.
    const BreakpointRecord *record = GetBreakpoint(item);
    if (!record || maxLen <= 0)
        return;
    // Row layout: mark, file, separator, function name or right-aligned line, separator,
    // condition, separator, right-aligned count; with the default widths the file starts at byte
    // 1, the location at 22 and the condition at 43.
    std::string text(1, stateMark(*record));
    text += column(shownFileName(record->fileName, fileWidth), fileWidth);
    text += separator;
    if (record->flags & bfFunction)
        text += column(record->functionName ? record->functionName : "", locationWidth);
    else
        text += column(std::to_string(record->line), locationWidth, true);
    text += separator;
    bool hasCondition = (record->flags & bfCondition) && record->condition;
    text += column(hasCondition ? record->condition : "", conditionWidth);
    text += separator;
    // The count column is filled only when the ignore-count flag is set.
    text += column((record->flags & bfIgnoreCount) ? std::to_string(record->count) : "", countWidth, true);
    // Cut to maxLen bytes, which may end inside a column.
    text.resize(std::min(text.size(), size_t(maxLen)));
    std::memcpy(dest, text.data(), text.size());
    dest[text.size()] = '\0';
}

void TBreakpointViewer::markItemText(TDrawBuffer &b, int, ushort at, std::string_view text, size_t first,
                                     ushort count)
{
    // The file, the function or line, and the condition, each apart: the check mark and
    // the separators are never part of a character.
    const size_t fileStart = 1;
    // These starts must match getText's layout: 1 + 20 + 1 = 22 for the location and 22 + 20 + 1 =
    // 43 for the condition, with the default widths.
    const size_t locationStart = fileStart + size_t(fileWidth) + 1;
    const size_t conditionStart = locationStart + size_t(locationWidth) + 1;
    const std::pair<size_t, int> fields[] = {
        {fileStart, fileWidth}, {locationStart, locationWidth}, {conditionStart, conditionWidth}};
    // Only the bytes [first, shownEnd) are on screen; each field is clipped to them.
    const size_t shownEnd = first + count;
    for (auto [start, width] : fields) {
        // A row cut short by maxLen ends before later fields; substr trims the last field it
        // reaches.
        if (start >= text.size())
            break;
        const std::string_view field = text.substr(start, size_t(std::max(width, 0)));
        // Example: first 30, count 50: the file field (1 to 21) gives from 30, to 21 and is
        // skipped; the location field (22 to 42) is marked from its byte 8 for 8 bytes. The count
        // column is never marked.
        const size_t from = std::max(start, first), to = std::min(start + field.size(), shownEnd);
        if (from < to)
            b.markOutsideText(ushort(at + (from - first)), field, from - start, to - from);
    }
}

TBreakpointsDialog::TBreakpointsDialog(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
    helpCtx = hcBreakpointList;
    int w = size.x, h = size.y;
    TScrollBar *bar = standardScrollBar(sbVertical | sbHandleKeyboard);
    // The bar runs down the right edge from row 2, stopping three rows above the button row's end.
    TRect barBounds(w - 1, 2, w, h - 4);
    bar->locate(barBounds);
    viewer = new TBreakpointViewer(TRect(1, 2, w - 1, h - 4), bar);
    // Narrow desktops keep a condition column of at least one character.
    viewer->conditionWidth = std::max(w - 57, 1);
    insert(viewer);

    // The header's separators are placed by this width, so they line up with the viewer's columns
    // at any dialog width; an 80-column dialog gets a condition column of 23.
    int conditionWidth = viewer->conditionWidth;
    std::string header(size_t(std::max(w - 2, 0)), ' ');
    // Writes text at a column, cut at the header's end; a column at or past the end is ignored, so
    // the header never grows.
    auto put = [&header](int at, const std::string &text) {
        if (at < int(header.size()))
            header.replace(size_t(at), std::min(text.size(), header.size() - size_t(at)), text);
    };
    put(2, TranslateText("File"));
    put(22, std::string(1, viewer->separator));
    put(23, TranslateText("Line/Function"));
    put(43, std::string(1, viewer->separator));
    put(44, TranslateText("Condition"));
    put(44 + conditionWidth, std::string(1, viewer->separator));
    put(45 + conditionWidth, TranslateText("Count"));
    insert(new TStaticText(TRect(1, 1, w - 1, 2), header.c_str()));

    struct {
        const char *title;
        ushort command;
    } buttons[] = {
        {"~M~odify", cmBreakpointModify}, {"~N~ew", cmBreakpointNew},         {"~D~elete", cmBreakpointDelete},
        {"~E~nable", cmBreakpointEnable}, {"D~i~sable", cmBreakpointDisable}, {"~S~how", cmBreakpointShow},
    };
    // Buttons start 10 columns wide, one column apart, left to right; Show is the default button.
    TRect button(1, h - 3, 11, h - 1);
    for (const auto &b : buttons) {
        insert(new TFitButton(button, TranslateText(b.title), b.command,
                              b.command == cmBreakpointShow ? bfDefault : bfNormal));
        button.a.x = button.b.x + 1;
        button.b.x = button.a.x + 10;
    }
    viewer->select();
}

void TBreakpointsDialog::handleEvent(TEvent &event)
{
    // The base handler runs first, so the buttons' commands arrive here and end the modal run; the
    // loop in ShowBreakpointsDialog acts on them.
    TDialog::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmBreakpointModify:
        case cmBreakpointDelete:
        case cmBreakpointNew:
        case cmBreakpointDisable:
        case cmBreakpointEnable:
        case cmBreakpointShow:
            endModal(event.message.command);
            clearEvent(event);
            break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmListItemFocused &&
               event.message.infoPtr == viewer) {
        followFocusedState(viewer->focused);
    }
}

void ShowBreakpointsDialog()
{
    // The list covers the whole desktop.
    auto *dialog = new TBreakpointsDialog(TProgram::deskTop->getExtent(), TranslateText("BreakPoints"));
    TBreakpointViewer *viewer = dialog->viewer;
    TProgram::deskTop->insert(dialog);
    // The range must be set before an item can be focused.
    viewer->update();
    const std::initializer_list<ushort> itemCommands = {cmBreakpointModify, cmBreakpointDelete, cmBreakpointEnable,
                                                        cmBreakpointDisable};
    if (GetBreakpointCount() == 0)
        setCommands(itemCommands, false);
    else
        viewer->focusItem(0);

    // Index of the breakpoint whose source is shown once the dialog closes; -1 for none.
    int shown = -1;
    for (bool running = true; running;) {
        // Re-checked on each pass because New and Delete change the count; Enable and Disable are
        // left to the focused breakpoint's state.
        if (GetBreakpointCount() == 0)
            setCommands(itemCommands, false);
        else
            setCommands({cmBreakpointModify, cmBreakpointDelete}, true);
        ushort command = TProgram::deskTop->execView(dialog);
        // Item commands are ignored when the table is empty, since viewer->focused then names no
        // breakpoint.
        bool haveAny = GetBreakpointCount() > 0;
        switch (command) {
        case cmBreakpointModify:
            if (haveAny)
                EditBreakpointDialog(viewer->focused);
            break;
        case cmBreakpointDelete:
            if (haveAny)
                DeleteBreakpoint(viewer->focused);
            break;
        case cmBreakpointNew:
            EditBreakpointDialog(-1);
            break;
        case cmBreakpointEnable:
        case cmBreakpointDisable:
            if (haveAny) {
                if (GetBreakpoint(viewer->focused)->flags & bfEnabled)
                    DisableBreakpoint(viewer->focused);
                else
                    EnableBreakpoint(viewer->focused);
                // Focusing the same item again broadcasts the focus change, so Enable and Disable
                // follow the new state.
                viewer->focusItem(viewer->focused);
            }
            break;
        case cmBreakpointShow:
            if (haveAny)
                shown = viewer->focused;
            // Show ends the loop even with an empty table, leaving shown at -1.
            running = false;
            break;
        case cmCancel:
        case cmClose:
            running = false;
            break;
        }
        // Each action is followed by a refresh before the next modal run.
        if (running)
            viewer->update();
    }
    // The dialog is gone before the source is shown; the record is looked up again by index.
    TProgram::deskTop->remove(dialog);
    TObject::destroy(dialog);

    BreakpointRecord *record = shown >= 0 ? GetBreakpoint(shown) : nullptr;
    // The line is sent only when some view handled the request to show the file.
    if (record && record->fileName &&
        message(TProgram::application, evBroadcast, cmShowSource, record->fileName))
        message(TProgram::application, evBroadcast, cmShowSourceLine, reinterpret_cast<void *>(intptr_t(record->line)));
}

TBreakpointEditDialog::TBreakpointEditDialog(const char *aTitle, size_t functionNameLength)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 0, 51, 14), aTitle)
{
    options |= ofCentered;
    const char *fileLine = TranslateText("File/L~i~ne");
    const char *function = TranslateText("Fu~n~ction");
    // The radio buttons widen to fit the longer of the two translated labels.
    int right = 36 + std::max(cstrlen(fileLine), cstrlen(function));
    typeButtons = new TTabbingRadioButtons(TRect(30, 2, right, 4), new TSItem(fileLine, new TSItem(function, nullptr)));
    insert(typeButtons);
    insert(new TLabel(TRect(30, 1, right, 2), TranslateText("~T~ype"), typeButtons));

    // History ids 40 to 44 belong to the function, line, condition, count and file lines.
    functionInput = insertWithHistory(this, new TFunctionInputLine(TRect(2, 3, 25, 4), int(std::max(functionNameRoom, functionNameLength + 1))), 40);
    insert(new TLabel(TRect(2, 2, 25, 3), TranslateText("F~u~nction"), functionInput));
    fileInput = insertWithHistory(this, new TTabbingInputLine(TRect(2, 6, 25, 7), 256), 44);
    fileInput->tabOnEnter = true;
    fileInput->setRoomGrows(true);
    insert(new TLabel(TRect(2, 5, 25, 6), TranslateText("~F~ilename"), fileInput));
    lineInput = insertWithHistory(this, new TNumberInputLine(TRect(30, 6, 45, 7), 10, 0), 41);
    insert(new TLabel(TRect(30, 5, 45, 6), TranslateText("~L~ine"), lineInput));
    conditionInput = insertWithHistory(this, new TTabbingInputLine(TRect(2, 8, 47, 9), 512), 42);
    conditionInput->tabOnEnter = true;
    conditionInput->setRoomGrows(true);
    insert(new TLabel(TRect(2, 7, 47, 8), TranslateText("Con~d~ition"), conditionInput));
    countInput = insertWithHistory(this, new TNumberInputLine(TRect(2, 10, 17, 11), 10, 0), 43);
    insert(new TLabel(TRect(2, 9, 17, 10), TranslateText("Coun~t~"), countInput));

    // Both buttons are normal, so neither is the default.
    TRect ok(2, 12, 17, 14);
    insert(new TFitButton(ok, TranslateText("~O~K"), cmOK, bfNormal));
    TRect cancel(22, 12, 37, 14);
    insert(new TFitButton(cancel, TranslateText("Cancel"), cmCancel, bfNormal));
    // The type buttons take the focus first.
    typeButtons->select();
}

void TBreakpointEditDialog::updateSelectable()
{
    bool byFunction = typeButtons->value == typeFunction;
    SetSelectable(functionInput, byFunction);
    SetSelectable(fileInput, !byFunction);
    SetSelectable(lineInput, !byFunction);
}

void TBreakpointEditDialog::handleEvent(TEvent &event)
{
    TDialog::handleEvent(event);
    if (event.what != evBroadcast)
        return;
    // Switching the type changes which inputs can take the focus.
    if (event.message.command == cmRadioButtonsChanged && event.message.infoPtr == typeButtons) {
        updateSelectable();
        clearEvent(event);
    } else if (event.message.command == cmFunctionChosen) {
        const auto *function = static_cast<const FunctionInfo *>(event.message.infoPtr);
        SetInputLineText(fileInput, function->file);
        int line = function->line;
        lineInput->setData(&line);
        lineInput->drawView();
        updateSelectable();
        clearEvent(event);
    }
}

void EditBreakpointDialog(int index)
{
    // -1 makes a new breakpoint; an index with no breakpoint opens no dialog.
    BreakpointRecord *existing = index >= 0 ? GetBreakpoint(index) : nullptr;
    if (index >= 0 && !existing)
        return;
    const size_t functionNameLength = existing && existing->functionName ? std::strlen(existing->functionName) : 0;
    auto *dialog =
        new TBreakpointEditDialog(TranslateText(existing ? "Edit Breakpoint" : "New Breakpoint"), functionNameLength);
    // The number lines refuse an empty text, so they always show a number: 0 stands for
    // no line and no count.
    int line = 0, count = 0;
    if (existing) {
        // Any breakpoint without the file-and-line flag is shown as a function breakpoint.
        uint32_t type = (existing->flags & bfFileLine) ? typeFileLine : typeFunction;
        dialog->typeButtons->value = type;
        // Both value and sel are set, so the chosen item is both held and highlighted.
        dialog->typeButtons->sel = int(type);
        if (existing->fileName)
            SetInputLineText(dialog->fileInput, existing->fileName);
        // The file and line are loaded even for a function breakpoint, and stay when the type is
        // switched.
        line = existing->line;
        if (existing->flags & bfFunction)
            SetInputLineText(dialog->functionInput, existing->functionName);
        if (existing->flags & bfCondition)
            SetInputLineText(dialog->conditionInput, existing->condition);
        if (existing->flags & bfIgnoreCount)
            count = existing->count;
    }
    dialog->lineInput->setData(&line);
    dialog->countInput->setData(&count);
    // Run before the modal loop, so only the inputs of the loaded type can take the focus.
    dialog->updateSelectable();
    if (TProgram::deskTop->execView(dialog) == cmOK) {
        // A new breakpoint starts enabled, with no strings and zero line and count.
        BreakpointRecord fresh = {bfEnabled, -1, 0, nullptr, nullptr, nullptr, 0, 0};
        // Editing writes straight into the table's record.
        BreakpointRecord &record = existing ? *existing : fresh;
        bool byFunction = dialog->typeButtons->value == typeFunction;
        // Each string is freed before it is replaced; the function name is kept only for a
        // function breakpoint, the file name always.
        FreeString(&record.functionName);
        if (byFunction)
            record.functionName = NewString(dialog->functionInput->data);
        FreeString(&record.fileName);
        record.fileName = NewString(dialog->fileInput->data);
        dialog->lineInput->getData(&record.line);
        // Leading spaces are skipped, so a condition of only spaces stores none.
        const char *condition = dialog->conditionInput->data;
        while (*condition == ' ')
            ++condition;
        FreeString(&record.condition);
        if (*condition)
            record.condition = NewString(condition);
        dialog->countInput->getData(&record.count);
        ModifyBreakpoint(&record, index);
        // A new record's strings are this function's to free once ModifyBreakpoint returns.
        if (!existing) {
            FreeString(&fresh.functionName);
            FreeString(&fresh.fileName);
            FreeString(&fresh.condition);
        }
    }
    // The dialog is destroyed whether it ended with OK or not.
    TObject::destroy(dialog);
}
