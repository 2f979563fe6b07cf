/*
 * Collects the places of refused breakpoints in module-level state between
 * BeginGatheringRefusedBreakpoints and EndGatheringRefusedBreakpoints. It also shows such lists,
 * or the session file's unread entries, in a modal dialog with a scrolling list. The list viewer
 * reads the caller's vector by reference. showRefusedList destroys the dialog before it returns,
 * so that vector outlives every use.
 */
#include "debugger/refused_breakpoints.h"

#include "debugger/debugger_messages.h"
#include "debugsupport/standard_boxes.h"
#include "platform/message_translation.h"
#include "tvision/button.h"
#include "tvision/commands.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/list_viewer.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/static_text.h"

#include <cstdio>

namespace {

// State of the gathering: the flag is true only between Begin and End, and places pile up in
// `gathered` in that time.
bool gathering = false;
std::vector<std::string> gathered;

// A list of lines of text, in the order given.
class TPlacesList : public TListViewer {
public:
    TPlacesList(const TRect &bounds, TScrollBar *scrollBar, const std::vector<std::string> &lines)
        : TListViewer(bounds, 1, nullptr, scrollBar), lines_(lines)
    {
        setRange(int(lines_.size()));
    }

    void getText(char *dest, int item, int maxLen) override
    {
        const char *text = item >= 0 && item < int(lines_.size()) ? lines_[size_t(item)].c_str() : "";
        // With maxLen + 1 as the size, snprintf writes at most maxLen characters plus the
        // terminating null, cutting longer lines.
        std::snprintf(dest, size_t(maxLen) + 1, "%s", text);
    }

private:
    // A reference, not a copy: the vector must outlive the viewer.
    const std::vector<std::string> &lines_;
};

} // namespace

void BeginGatheringRefusedBreakpoints()
{
    gathering = true;
    // After End moved it out, the vector is valid but unspecified; clearing gives each gathering
    // an empty start.
    gathered.clear();
}

bool GatheringRefusedBreakpoints() { return gathering; }

void GatherRefusedBreakpoint(const BreakpointRecord &breakpoint, const std::string &gdbReason)
{
    if (gdbReason.empty()) {
        gathered.push_back(BreakpointPlaceText(breakpoint));
        return;
    }
    // gdb's reason on a line of its own, below the place: the list is no wider.
    gathered.push_back(BreakpointPlaceText(breakpoint) + ":");
    gathered.push_back("  " + gdbReason);
}

std::vector<std::string> EndGatheringRefusedBreakpoints()
{
    gathering = false;
    // Moving hands the places over without copying them.
    return std::move(gathered);
}

namespace {

// A box with a text that says why, then the lines it is about (they scroll).
void showRefusedList(const char *title, const char *why, const std::vector<std::string> &lines)
{
    // No box for an empty list, nor while there is no desktop to show it on.
    if (lines.empty() || !TProgram::deskTop)
        return;
    constexpr int width = 70, height = 18;
    auto *dialog = new TDialog(CentredOnDesktop(width, height), title);
    dialog->insert(new TStaticText(TRect(2, 2, width - 2, 5), why));
    auto *scrollBar = new TScrollBar(TRect(width - 3, 5, width - 2, height - 4));
    dialog->insert(scrollBar);
    dialog->insert(new TPlacesList(TRect(2, 5, width - 3, height - 4), scrollBar, lines));
    dialog->insert(new TButton(TRect(width / 2 - 5, height - 3, width / 2 + 5, height - 1), TranslateText("O~K~"),
                               cmOK, bfDefault));
    dialog->selectNext(false);
    TProgram::deskTop->execView(dialog);
    // The dialog runs modally and is destroyed right after, so the list's reference to `lines` is
    // never used after this returns.
    TObject::destroy(dialog);
}

} // namespace

void ShowRefusedBreakpoints(const std::vector<std::string> &places)
{
    showRefusedList(TranslateText("Breakpoints"),
                    TranslateText("These breakpoints are invalid, probably their file is not compiled with debugging "
                                  "information or for their line is no code generated:"),
                    places);
}

std::string RefusedEntryText(const RefusedEntry &entry)
{
    // A fixed buffer: snprintf cuts text longer than 255 characters, such as a very long key.
    char text[256];
    std::snprintf(text, sizeof text, TranslateText("Line %d, %s is %zu bytes long; a path is at most %zu"),
                  entry.line, entry.key.c_str(), entry.bytes, maxPathBytes);
    return text;
}

void ShowRefusedSessionEntries(const std::vector<RefusedEntry> &entries)
{
    std::vector<std::string> lines;
    for (const RefusedEntry &entry : entries)
        lines.push_back(RefusedEntryText(entry));
    showRefusedList(TranslateText("Session file"), TranslateText("These entries of the session file were not read:"),
                    lines);
}
