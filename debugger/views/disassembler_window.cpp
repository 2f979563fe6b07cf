/*
 * Shows disassembly around an address next to the registers, growing the listing as the user
 * scrolls. TDisassemblyViewer holds the parsed lines, with firstAddress, lastAddress and
 * nextAddress bounding the listed instructions. refill replaces the listing. focusItemNum extends
 * it when focus moves past either end: append continues at nextAddress, and prependBefore walks
 * forward from the start of the enclosing function, keeping the walk for the next scroll up, or
 * searches start addresses backwards. Only one TDisassemblerWindow exists at a time, held in
 * disassemblerWindow, and ShowAddressInDisassembler moves it to a new address while refreshing its
 * registers.
 */
#include "debugger/views/disassembler_window.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/view_commands.h"
#include "debugger/views/register_view.h"
#include "debugsupport/window_list.h"
#include "platform/message_translation.h"
#include "tvision/scroll_bar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr uchar dividerChar = 179;
// The longest x86 instruction; scrolling upwards never looks further back per line.
constexpr uint64_t longestInstruction = 15;
} // namespace

TDisassemblyViewer::TDisassemblyViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar)
{
    helpCtx = hcDisassembly;
    growMode = gfGrowHiX | gfGrowHiY;
}

// A line starting with a blank is a label or source line: it is kept without the blank and has no
// address. Any other line starts with its hex address. Parsing stops early at a null entry, and
// widest grows to the longest line for horizontal scrolling.
std::vector<DisassemblyLine> TDisassemblyViewer::parse(char **text, int count, bool moveLast)
{
    std::vector<DisassemblyLine> parsed;
    parsed.reserve(size_t(count));
    for (int i = 0; i < count && text[i]; ++i) {
        const char *line = text[i];
        widest = std::max(widest, int(std::strlen(line)));
        DisassemblyLine entry;
        if (line[0] == ' ') {
            entry.symbolLine = true;
            entry.text = line + 1;
        } else {
            entry.address = std::strtoull(line, nullptr, 16);
            entry.text = line;
            // firstAddress is set only while it is zero, so it keeps the earliest listed
            // instruction.
            if (firstAddress == 0)
                firstAddress = entry.address;
            if (moveLast)
                lastAddress = entry.address;
        }
        parsed.push_back(std::move(entry));
    }
    return parsed;
}

void TDisassemblyViewer::updateHorizontalRange()
{
    // The range lets the longest line scroll fully into view, and it is zero when every line fits.
    if (hScrollBar)
        hScrollBar->setRange(0, std::max(0, widest - size.x + 1));
}

void TDisassemblyViewer::refill(uint64_t address, int count)
{
    // count is passed by pointer and comes back as the number of lines actually produced.
    // nextAddress receives the address after the last one.
    char **text = DisassembleLines(address, &count, 1, 1, &nextAddress);
    lines.clear();
    // A new listing drops the cached function walk along with the old bounds.
    walk = FunctionWalk();
    widest = 0;
    firstAddress = 0;
    lastAddress = 0;
    lines = parse(text, count, true);
    setRange(int(lines.size()));
    updateHorizontalRange();
}

void TDisassemblyViewer::setAddress(uint64_t address)
{
    // Memory is disassembled again only when the address lies outside the listed range.
    bool listed = !lines.empty() && firstAddress <= address && address <= lastAddress;
    if (!listed)
        refill(address, size.y);
    focusAddress(address);
}

void TDisassemblyViewer::focusAddress(uint64_t address)
{
    // Focus does not move if the address is not the start of a listed instruction.
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].symbolLine && lines[i].address == address) {
            focusItemNum(int(i));
            drawView();
            return;
        }
}

void TDisassemblyViewer::insertFront(std::vector<DisassemblyLine> front)
{
    for (const DisassemblyLine &line : front)
        if (!line.symbolLine) {
            // The first instruction of the new lines becomes the first address; label lines carry
            // none.
            firstAddress = line.address;
            break;
        }
    lines.insert(lines.begin(), front.begin(), front.end());
    int added = int(front.size());
    // Focus and top are shifted by the number of added lines, so the same lines stay on screen.
    focused += added;
    topItem += added;
    setRange(int(lines.size()));
    updateHorizontalRange();
}

// Instructions cannot be decoded backwards: the lines in front of the first address are
// those of a disassembly from the start of the function holding the byte before it.
// Only where no function is known are start addresses tried one by one.
void TDisassemblyViewer::prependBefore(int count)
{
    // The backward search is also used when no address is listed yet, or when walking the function
    // fails.
    if (firstAddress == 0 || !prependFromFunctionStart(count))
        prependBySearch(count);
}

bool TDisassemblyViewer::prependFromFunctionStart(int count)
{
    uint64_t start;
    if (!FindFunctionStart(firstAddress - 1, start) || start >= firstAddress || !walkFunctionTo(start, firstAddress))
        return false;
    // walkFunctionTo succeeded, so an instruction at or after firstAddress exists in the walk.
    auto reached = std::find_if(walk.lines.begin(), walk.lines.end(), [&](const DisassemblyLine &line) {
        return !line.symbolLine && line.address >= firstAddress;
    });
    if (reached->address != firstAddress)
        return false;   // the first address is not where an instruction of the function starts
    auto end = reached;
    while (end != walk.lines.begin() && std::prev(end)->symbolLine)
        --end;   // the label of the first address is listed already
    // The last `count` instructions, with the label line of the first of them.
    auto from = end;
    // Counts count instructions back from end. For count 3 this gives the last three instructions
    // before the first address, plus a label line directly above the earliest of them.
    for (int instructions = 0; from != walk.lines.begin() && instructions < count;)
        if (!(--from)->symbolLine)
            ++instructions;
    if (from != walk.lines.begin() && std::prev(from)->symbolLine)
        --from;
    // Nothing is added when the function has no instructions before the first address.
    if (from == end)
        return false;
    insertFront(std::vector<DisassemblyLine>(from, end));
    return true;
}

// Walks the function at start (anew when the walk held another one) on until an
// instruction at or after address; false when it runs into unreadable memory first, or
// the function is too long to walk.
bool TDisassemblyViewer::walkFunctionTo(uint64_t start, uint64_t address)
{
    // Functions longer than this are searched backwards instead.
    constexpr int longestWalk = 1 << 14;
    // The walk is kept between calls, so scrolling up through the same function continues it
    // instead of starting over.
    if (walk.start != start) {
        walk = FunctionWalk();
        walk.start = walk.next = start;
    }
    // Chunks double in size, 64, 128 and so on, each capped so the walk never exceeds longestWalk
    // instructions in total.
    for (int chunk = 64; walk.instructions == 0 || walk.lastAddress < address; chunk *= 2) {
        int produced = std::min(chunk, longestWalk - walk.instructions);
        if (produced <= 0)
            return false;
        uint64_t next = 0;
        char **text = DisassembleLines(walk.next, &produced, 1, 1, &next);
        std::vector<DisassemblyLine> more = parse(text, produced, false);   // keeps the first address
        int added = 0;
        for (const DisassemblyLine &line : more)
            if (!line.symbolLine) {
                walk.lastAddress = line.address;
                ++added;
            }
        if (added == 0)
            return false;   // nothing more readable
        walk.instructions += added;
        walk.next = next;
        walk.lines.insert(walk.lines.end(), more.begin(), more.end());
    }
    return true;
}

// Finds the lowest start below the first address whose `count` instructions end at or
// before it, and puts their lines in front.
void TDisassemblyViewer::prependBySearch(int count)
{
    // The search looks back at most count times the longest instruction, in bytes, and gives up if
    // count would pass address zero.
    uint64_t span = longestInstruction * uint64_t(count);
    uint64_t lowest = firstAddress > span ? firstAddress - span : 0;
    if (uint64_t(count) > firstAddress)
        return;
    // Starts count bytes below and steps down one byte at a time. The first start whose count
    // instructions end at or before the first address supplies the new lines.
    uint64_t start = firstAddress - uint64_t(count);
    for (;; --start) {
        int produced = count;
        uint64_t next = 0;
        char **text = DisassembleLines(start, &produced, 1, 1, &next);
        if (next <= firstAddress) {
            uint64_t oldFirst = firstAddress;
            firstAddress = 0;
            std::vector<DisassemblyLine> front = parse(text, produced, false);
            firstAddress = oldFirst;
            if (std::none_of(front.begin(), front.end(), [](const DisassemblyLine &line) { return !line.symbolLine; }))
                return;   // nothing readable there
            insertFront(std::move(front));
            return;
        }
        if (start <= lowest)
            return;
    }
}

void TDisassemblyViewer::append(int count)
{
    // count and nextAddress are updated in place, so the next append continues where this one
    // ended. lastAddress moves to the new last instruction.
    char **text = DisassembleLines(nextAddress, &count, 1, 1, &nextAddress);
    std::vector<DisassemblyLine> back = parse(text, count, true);
    lines.insert(lines.end(), back.begin(), back.end());
    setRange(int(lines.size()));
    updateHorizontalRange();
}

void TDisassemblyViewer::focusItemNum(int item)
{
    // Scrolling past either end extends the listing only once there is a listing with a known
    // first address.
    if (!lines.empty() && firstAddress != 0) {
        if (item < 0) {
            // A negative item asks for that many instructions above the top. Focus then lands on
            // the new first line.
            prependBefore(-item);
            item = 0;
            drawView();
        } else if (item >= range) {
            append(item - range + 1);
        }
    }
    TListViewer::focusItemNum(item);
}

void TDisassemblyViewer::changeBounds(const TRect &bounds)
{
    TListViewer::changeBounds(bounds);
    // A view that grows taller than its listing is refilled from the first address with the new
    // height, and focus returns to the same index.
    if (size.y > int(lines.size()) && firstAddress != 0) {
        int wasFocused = focused;
        lastAddress = 0;
        refill(firstAddress, size.y);
        focusItemNum(wasFocused);
    }
    updateHorizontalRange();
    drawView();
}

void TDisassemblyViewer::draw()
{
    bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    bool running = IsProgramRunning();
    uint64_t stopAddress = running ? GetStopAddress() : 0;
    int indent = hScrollBar ? int(hScrollBar->value) : 0;
    int colWidth = size.x + 1;
    TDrawBuffer b;
    for (int i = 0; i < size.y; ++i) {
        int item = i + topItem;
        bool listed = item < range;
        ushort color;
        // Colours are chosen in priority order: the line at the stop address first, then the
        // focused line, then selected lines, then the normal colour.
        if (listed && running && !lines[size_t(item)].symbolLine && lines[size_t(item)].address == stopAddress) {
            color = getColor(5);
            if (active && focused == item)
                setCursor(1, i);
        } else if (active && focused == item && range > 0) {
            color = getColor(3);
            setCursor(1, i);
        } else if (listed && isSelected(item)) {
            color = getColor(4);
        } else {
            color = getColor(active ? 1 : 2);
        }
        b.moveChar(0, ' ', color, ushort(colWidth));
        if (listed) {
            // Symbols and source file names are text from outside.
            const std::string &text = lines[size_t(item)].text;
            // indent is the horizontal scroll position: that many leading characters of the line
            // are skipped.
            if (indent < int(text.size()))
                b.moveOutsideText(1, text, size_t(indent), color, ushort(std::min(int(text.size()) - indent, colWidth - 1)));
            if (showMarkers) {
                bool isFocused = active && focused == item;
                b.putChar(0, isFocused ? 175 : ' ');
                b.putChar(ushort(colWidth - 2), isFocused ? 174 : ' ');
            }
        } else if (i == 0) {
            // An empty listing shows emptyText on the first row.
            b.moveStr(1, emptyText, getColor(1));
        }
        b.moveChar(ushort(colWidth - 1), char(dividerChar), getColor(5), 1);
        writeLine(0, i, size.x, 1, b);
    }
}

TPalette &TDisassemblyViewer::getPalette() const
{
    static TPalette palette("\x06\x06\x07\x08\x09\x0A", 6);
    return palette;
}

void TDisassemblyViewer::setState(ushort aState, bool enable)
{
    TListViewer::setState(aState, enable);
    if (aState & sfFocused)
        drawView();
}

void TDisassemblyViewer::getText(char *dest, int item, int maxLen)
{
    *dest = '\0';
    if (item < 0 || item >= int(lines.size()) || maxLen <= 0)
        return;
    const std::string &line = lines[size_t(item)].text;
    // Copies up to maxLen characters and then a terminator, so dest must hold maxLen + 1
    // characters.
    size_t length = std::min(line.size(), size_t(maxLen));
    std::memcpy(dest, line.data(), length);
    dest[length] = '\0';
}

TDisassemblerWindow::TDisassemblerWindow(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDisassemblerWindow::initFrame), TDialog(bounds, aTitle)
{
    flags = wfMove | wfClose | wfGrow | wfZoom;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;

    int registerCount = GetRegisterCount();
    int longestName = 0;
    for (int n = 0; n < registerCount; ++n)
        longestName = std::max(longestName, int(std::strlen(GetRegisterName(n))));
    int w = size.x, h = size.y;
    // The register view takes the right-hand 17 columns plus the longest register name. The
    // vertical scroll bar sits to its left, and the listing fills the rest.
    int x = w - 1 - longestName;

    auto *vScrollBar = new TScrollBar(TRect(x - 18, 1, x - 17, h - 2));
    vScrollBar->options |= ofPostProcess;
    vScrollBar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    insert(vScrollBar);
    auto *hScrollBar = new TScrollBar(TRect(1, h - 2, x - 17, h - 1));
    hScrollBar->options |= ofPostProcess;
    hScrollBar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    insert(hScrollBar);

    disassembly = new TDisassemblyViewer(TRect(1, 1, x - 18, h - 2), hScrollBar, vScrollBar);
    insert(disassembly);
    registers = new TRegisterView(TRect(x - 17, 1, w - 1, registerCount + 1), 0);
    insert(registers);
    disassembly->select();
    // If the program is stopped, the window opens at the stop address.
    if (IsProgramRunning())
        showAddress(GetStopAddress());
}

void TDisassemblerWindow::sizeLimits(TPoint &min, TPoint &max)
{
    TDialog::sizeLimits(min, max);
    // The minimum width keeps the register view's width plus the 18 columns the constructor lays
    // out to its left.
    min.x = registers->size.x + 18;
    min.y = 12;
}

TPalette &TDisassemblerWindow::getPalette() const
{
    static TPalette palette("\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF", 16);
    return palette;
}

void TDisassemblerWindow::showAddress(uint64_t address)
{
    disassembly->setAddress(address);
    // Registers are refreshed with every move, so they match the listing being shown.
    registers->updateAll();
}

TWindow *disassemblerWindow = nullptr;

void OpenDisassemblerWindow()
{
    // Only one disassembler window exists; asking again while it is open does nothing.
    if (disassemblerWindow)
        return;
    disassemblerWindow = new TDisassemblerWindow(TRect(1, 1, 79, 20), TranslateText("Disassembler window"));
    InsertWindow(disassemblerWindow, &disassemblerWindow, 0, 0, 1, 0);
}

void ShowAddressInDisassembler(uint64_t address)
{
    // Does nothing while no disassembler window is open.
    if (disassemblerWindow)
        static_cast<TDisassemblerWindow *>(disassemblerWindow)->showAddress(address);
}
