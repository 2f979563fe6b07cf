#include "tvision/terminal_screen.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <climits>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tvision/cp437.h"
#include "tvision/terminal_quirks.h"
#include "tvision/utf8_text.h"

int TTerminalScreen::escapeDelay = 100;

struct TTerminalScreen::Curses {
    SCREEN *screen = nullptr;
    attr_t attributes[256] = {};
    short pairs[256] = {};
    wchar_t glyphs[256] = {};
    // What emergencyRestore() writes and the terminal's modes before it was taken.
    std::string emergencyLeave;
    int outputFd = -1;
    termios shellModes = {};
    bool shellModesKnown = false;
};

namespace {

constexpr const char *mouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char *mouseOff = "\x1b[?1006l\x1b[?1002l";
// xterm's extended key reports (modifyOtherKeys level 2), so that Ctrl+I, Ctrl+M and
// Ctrl+H are told from Tab, Enter and Backspace; and the reset to the default.
constexpr const char *extendedKeysOn = "\x1b[>4;2m";
constexpr const char *extendedKeysOff = "\x1b[>4m";
// Bracketed paste: a paste comes between markers, so that it is told from typing.
constexpr const char *bracketedPasteOn = "\x1b[?2004h";
constexpr const char *bracketedPasteOff = "\x1b[?2004l";

// SIGWINCH sets the flag and wakes waitEvent through the pipe.
volatile sig_atomic_t windowChanged = 0;
int wakePipe[2] = {-1, -1};

void onWindowChange(int)
{
    int savedErrno = errno;
    windowChanged = 1;
    if (wakePipe[1] >= 0) {
        [[maybe_unused]] ssize_t ignored = write(wakePipe[1], "w", 1);
    }
    errno = savedErrno;
}

void openWakePipe()
{
    if (wakePipe[0] >= 0)
        return;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
}

void drainWakePipe()
{
    char buffer[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool localeIsUtf8()
{
    const char *codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Text goes out as UTF-8 when the locale allows it. A program that set no locale gets
// the environment's; where that is unset too ("C"), the terminal is taken to be UTF-8.
// Any other 8-bit locale gets ASCII stand-ins (setUpGlyphs). True when the user's locale
// itself is UTF-8 (not only taken so for the terminal): text from outside is then UTF-8.
bool chooseCharacterLocale()
{
    static int userLocaleUtf8 = -1;   // decided once: later calls find the locale set here
    auto isPlainC = [](const char *name) {
        return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
    };
    if (userLocaleUtf8 < 0) {
        if (!localeIsUtf8() && isPlainC(setlocale(LC_CTYPE, nullptr)))
            setlocale(LC_CTYPE, "");
        userLocaleUtf8 = localeIsUtf8();
    }
    if (!localeIsUtf8() && isPlainC(setlocale(LC_CTYPE, nullptr)))
        setlocale(LC_CTYPE, "C.UTF-8");
    return userLocaleUtf8 == 1;
}

// An ASCII stand-in for a glyph the terminal cannot show.
wchar_t asciiStandIn(uchar ch, char32_t glyph)
{
    if (ch >= 0x20 && ch < 0x7F)
        return ch;
    if (glyph == U'─' || glyph == U'═')
        return L'-';
    if (glyph == U'│' || glyph == U'║')
        return L'|';
    if (glyph >= 0x2500 && glyph < 0x2580)
        return L'+';
    if ((glyph >= 0x2580 && glyph < 0x25A1) || glyph == U'■')
        return L'#';
    if (glyph == U' ' || glyph == 0xA0)
        return L' ';
    return L'?';
}

// Curses colour numbers of the eight PC colours (black, blue, green, cyan, red, magenta,
// brown, light grey).
const short cursesColours[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

const char *stringCapability(const char *name)
{
    char *value = tigetstr(name);
    return value && value != reinterpret_cast<char *>(-1) ? value : nullptr;
}

// Writes all of text to fd, again after an interruption; gives up on an error. Only
// write(): a signal handler may call it.
void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t sent = write(fd, text.data(), text.size());
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return;
        text.remove_prefix(size_t(sent));
    }
}

} // namespace

TTerminalScreen::TTerminalScreen(FILE *out, FILE *in, const char *termName)
    : out_(out), in_(in), inputFd_(fileno(in)), curses_(std::make_unique<Curses>())
{
    utf8Text_ = chooseCharacterLocale();
    input_.setUtf8Text(utf8Text_);
    std::string type = termName ? termName : (getenv("TERM") ? getenv("TERM") : "");
    curses_->outputFd = fileno(out_);
    curses_->shellModesKnown = tcgetattr(curses_->outputFd, &curses_->shellModes) == 0;
    curses_->screen = newterm(type.empty() ? nullptr : type.c_str(), out_, in_);
    if (!curses_->screen)
        throw std::runtime_error("Cannot use the terminal type \"" + type + "\"");
    set_term(curses_->screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    setUpColours();
    setUpGlyphs();
    setUpPainter(termName ? TTerminalQuirks{} : environmentTerminalQuirks());
    mouse_ = stringCapability("kmous") != nullptr && isatty(inputFd_);
    cursorShapeCapability_ = stringCapability("Ss");

    size_ = {getmaxx(stdscr), getmaxy(stdscr)};
    clearShown();

    openWakePipe();
    struct sigaction action = {};
    action.sa_handler = onWindowChange;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &previousWinch_);
    windowChanged = 0;
    lastInputTime_ = clockMs();

    if (mouse_) {   // an xterm-like terminal
        sendRaw(mouseOn);
        sendRaw(extendedKeysOn);
        sendRaw(bracketedPasteOn);
    }
    prepareEmergencyRestore();
}

// The same steps as leaveProgramMode() and ncurses' endwin(), as one text: the
// program's terminal modes off, plain attributes, a visible cursor, the normal screen.
void TTerminalScreen::prepareEmergencyRestore()
{
    std::string &text = curses_->emergencyLeave;
    if (mouse_)
        text.append(bracketedPasteOff).append(extendedKeysOff).append(mouseOff);
    if (cursorShapeCapability_)
        if (const char *reset = stringCapability("Se"))
            text += reset;
    for (const char *name : {"sgr0", "cnorm", "rmcup"})
        if (const char *sequence = stringCapability(name))
            text += sequence;
}

void TTerminalScreen::emergencyRestore()
{
    if (suspended_)
        return;
    suspended_ = true;
    writeAll(curses_->outputFd, curses_->emergencyLeave);
    if (curses_->shellModesKnown)
        tcsetattr(curses_->outputFd, TCSANOW, &curses_->shellModes);
}

TTerminalScreen::~TTerminalScreen()
{
    selectScreen();
    if (!suspended_)
        leaveProgramMode();
    sigaction(SIGWINCH, &previousWinch_, nullptr);
    delscreen(curses_->screen);
}

void TTerminalScreen::selectScreen() const
{
    set_term(curses_->screen);
}

// A colour pair per foreground/background combination. With a spare pair they start at
// 1; without one, pair 0 (fixed at light grey on black) is used for that combination and
// black on black takes its slot.
void TTerminalScreen::setUpColours()
{
    colourCount_ = 0;
    if (has_colors() && start_color() == OK && COLORS >= 8) {
        int foregrounds = COLORS >= 16 ? 16 : 8;
        int backgrounds = foregrounds;
        if (foregrounds * backgrounds > COLOR_PAIRS)
            backgrounds = 8;
        if (foregrounds * backgrounds > COLOR_PAIRS)
            foregrounds = 8;
        if (foregrounds * backgrounds <= COLOR_PAIRS) {
            colourCount_ = foregrounds;
            backgroundCount_ = backgrounds;
        }
    }
    if (colourCount_ == 0) {
        // Monochrome: bright is bold, a lit background is reverse, blue on black underlined.
        for (int attr = 0; attr < 256; ++attr) {
            int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
            attr_t a = A_NORMAL;
            if (fg & 0x08)
                a |= A_BOLD;
            if (bg != 0)
                a |= A_REVERSE;
            else if ((fg & 0x07) == 1)
                a |= A_UNDERLINE;
            curses_->attributes[attr] = a;
            curses_->pairs[attr] = 0;
        }
        return;
    }
    int pairCount = colourCount_ * backgroundCount_;
    bool spare = pairCount < COLOR_PAIRS;
    if (!spare)
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    const int greyOnBlack = 7;
    for (int index = 0; index < pairCount; ++index) {
        int fg = index % colourCount_, bg = index / colourCount_;
        auto colour = [](int pc) { return short(cursesColours[pc & 7] + (pc & 8)); };
        int pair = spare ? index + 1 : index == greyOnBlack ? 0 : index == 0 ? greyOnBlack : index;
        if (pair != 0)
            init_pair(short(pair), colour(fg), colour(bg));
    }
    for (int attr = 0; attr < 256; ++attr) {
        int fg = attr & 0x0F, bg = (attr >> 4) & (backgroundCount_ - 1);
        attr_t a = A_NORMAL;
        if (fg >= colourCount_) {
            a |= A_BOLD;  // eight colours: bright foregrounds are bold
            fg &= 7;
        }
        int index = bg * colourCount_ + fg;
        curses_->pairs[attr] = short(spare ? index + 1 : index == greyOnBlack ? 0 : index == 0 ? greyOnBlack : index);
        curses_->attributes[attr] = a;
    }
}

void TTerminalScreen::setUpGlyphs()
{
    bool utf8 = localeIsUtf8();
    for (int ch = 0; ch < 256; ++ch) {
        char32_t glyph = cp437ToUnicode(uchar(ch));
        bool showable = utf8 && wcwidth(wchar_t(glyph)) == 1;
        curses_->glyphs[ch] = showable ? wchar_t(glyph) : asciiStandIn(uchar(ch), glyph);
    }
}

namespace {

std::string cursorAddress(int x, int y)
{
    const char *cup = stringCapability("cup");
    return cup ? tiparm(cup, y, x) : "";
}
// The cursor address of nearly every terminal, written without the terminfo interpreter
// (the painter moves the cursor several times a frame).
constexpr std::string_view cursorAddressEcmaForm = "\x1b[%i%p1%d;%p2%dH";
std::string cursorAddressEcma(int x, int y)
{
    std::string out = "\x1b[";
    auto appendNumber = [&out](int number) {
        char digits[12];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    };
    appendNumber(y + 1);
    out += ';';
    appendNumber(x + 1);
    out += 'H';
    return out;
}

std::string expanded(const char *capability, int value)
{
    const char *text = stringCapability(capability);
    return text ? tiparm(text, value) : "";
}

// ech, used only where erased cells take the background colour that is set (bce).
std::string eraseCharacters(int count) { return expanded("ech", count); }
// The same on a terminal known to erase so whose terminfo has no ech.
std::string eraseCharactersEcma(int count) { return "\x1b[" + std::to_string(count) + "X"; }

// rep takes the character itself: a glyph of one byte only.
std::string repeatCharacter(const std::string &glyph, int count)
{
    const char *rep = stringCapability("rep");
    return rep && glyph.size() == 1 ? tiparm(rep, int(uchar(glyph[0])), count) : "";
}
// REP on a terminal known to repeat the last character; tmux repeats only a character
// of one byte.
std::string repeatCharacterEcma(const std::string &glyph, int count)
{
    return glyph.size() == 1 ? glyph + "\x1b[" + std::to_string(count - 1) + "b" : "";
}

std::string plain(const char *capability)
{
    const char *text = stringCapability(capability);
    return text ? text : "";
}

} // namespace

void TTerminalScreen::setUpPainter(TTerminalQuirks quirks)
{
    painterUsable_ = stringCapability("cup") && (colourCount_ == 0 || stringCapability("setaf"));
    if (!painterUsable_)
        return;
    TTerminalSequences seq;
    seq.resetModes = plain("sgr0");
    seq.defaultColours = plain("op");
    seq.bold = plain("bold");
    seq.reverse = plain("rev");
    seq.underline = plain("smul");
    const char *cup = stringCapability("cup");
    seq.moveTo = cup == cursorAddressEcmaForm ? &cursorAddressEcma : &cursorAddress;
    if (stringCapability("ech") && tigetflag("bce") > 0)
        seq.eraseCells = &eraseCharacters;
    else if (quirks.erasesInBackground)
        seq.eraseCells = &eraseCharactersEcma;
    if (stringCapability("rep"))
        seq.repeatGlyph = &repeatCharacter;
    else if (quirks.repeatsCharacters)
        seq.repeatGlyph = &repeatCharacterEcma;
    seq.newlineGlitch = tigetflag("xenl") > 0 || tigetflag("am") <= 0;
    std::vector<TTerminalPen> pens(256);
    for (int attr = 0; attr < 256; ++attr) {
        TTerminalPen &pen = pens[size_t(attr)];
        attr_t modes = curses_->attributes[attr];
        pen.bold = modes & A_BOLD;
        pen.reverse = modes & A_REVERSE;
        pen.underline = modes & A_UNDERLINE;
        if (colourCount_ > 0 && curses_->pairs[attr] != 0) {
            short fg = 0, bg = 0;
            pair_content(curses_->pairs[attr], &fg, &bg);
            pen.fg = fg;
            pen.bg = bg;
        }
    }
    for (int colour = 0; colour < 16; ++colour) {
        seq.foreground.push_back(expanded("setaf", colour));
        seq.background.push_back(expanded("setab", colour));
    }
    std::vector<std::string> glyphs(256);
    for (int ch = 0; ch < 256; ++ch) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        size_t length = std::wcrtomb(bytes, curses_->glyphs[ch], &state);
        glyphs[size_t(ch)] = length == size_t(-1) ? std::string("?") : std::string(bytes, length);
    }
    painter_.setSequences(std::move(seq));
    painter_.setPens(pens);
    painter_.setGlyphs(glyphs);
}

void TTerminalScreen::putCell(int x, int y)
{
    const TScreenCell *row = shown_.data() + size_t(y) * size_.x;
    const TScreenCell &cell = row[x];
    wchar_t text[2] = {curses_->glyphs[cell.ch], L'\0'};
    if (cell.text != TCellText::cp437) {
        const TShownGlyph glyph = shownGlyph(row, size_.x, x);
        if (glyph.cells == 0)
            return;   // the second half of the double-width character before it
        text[0] = wchar_t(glyph.glyph);
    }
    cchar_t c;
    setcchar(&c, text, curses_->attributes[cell.attr], curses_->pairs[cell.attr], nullptr);
    // The bottom-right cell reports an error (the cursor cannot move on) but is written.
    mvwadd_wch(stdscr, y, x, &c);
}

// Makes every cell a light grey blank, on the screen and in shown_, and has the next
// update repaint the whole terminal.
void TTerminalScreen::clearShown()
{
    const TScreenCell blank{' ', 0x07};
    shown_.assign(size_t(size_.x) * size_.y, blank);
    for (int y = 0; y < size_.y; ++y)
        for (int x = 0; x < size_.x; ++x)
            putCell(x, y);
    clearok(curscr, TRUE);
    pendingUpdate_ = true;
    fullRepaint_ = true;
}

void TTerminalScreen::writeCells(int x, int y, const TScreenCell *cells, int count)
{
    if (y < 0 || y >= size_.y || suspended_)
        return;
    selectScreen();
    const int first = std::max(x, 0);
    const int last = std::min(x + count, size_.x);
    // Only the stretch from the first to the last changed cell is taken over.
    TScreenCell *shown = shown_.data() + size_t(y) * size_.x;
    int firstChanged = first;
    while (firstChanged < last && shown[firstChanged] == cells[firstChanged - x])
        ++firstChanged;
    int endChanged = last;
    while (endChanged > firstChanged && shown[endChanged - 1] == cells[endChanged - 1 - x])
        --endChanged;
    std::copy(cells + (firstChanged - x), cells + (endChanged - x), shown + firstChanged);
    if (firstChanged < endChanged && !painterUsable_) {
        // A double-width character on either side of the changes may look different now.
        for (int col = std::max(firstChanged - 1, 0); col < std::min(endChanged + 1, size_.x); ++col)
            putCell(col, y);
    }
    if (firstChanged < endChanged) {
        painter_.markDirty(y, firstChanged, endChanged);
        pendingUpdate_ = true;
    }
}

TScreenCell TTerminalScreen::shownCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y)
        return TScreenCell{};
    return shown_[size_t(y) * size_.x + x];
}

void TTerminalScreen::setCursor(TPoint where, bool visible, bool insertShape)
{
    if (where != cursor_ || visible != cursorVisible_ || insertShape != cursorInsert_)
        pendingUpdate_ = true;
    cursor_ = where;
    cursorVisible_ = visible;
    cursorInsert_ = insertShape;
}

void TTerminalScreen::ringBell()
{
    if (suspended_)
        return;
    selectScreen();
    beep();
}

void TTerminalScreen::flush()
{
    if (suspended_ || !pendingUpdate_)
        return;
    selectScreen();
    bool inside = cursor_.x >= 0 && cursor_.y >= 0 && cursor_.x < size_.x && cursor_.y < size_.y;
    int shape = cursorVisible_ && inside ? (cursorInsert_ ? 2 : 1) : 0;
    bool newShape = shape != shownCursorShape_;
    if (newShape)
        curs_set(cursorShapeCapability_ && shape != 0 ? 1 : shape);
    if (fullRepaint_ || isendwin() || !painterUsable_) {
        repaintThroughCurses(shape);
    } else {
        std::string update = painter_.paint(shown_, shape != 0 ? &cursor_ : nullptr);
        sendRaw(update.c_str());
    }
    if (newShape && shape != 0 && cursorShapeCapability_) {
        // Blinking block for the insert shape, blinking underline otherwise.
        sendRaw(tiparm(cursorShapeCapability_, shape == 2 ? 1 : 3));
    }
    shownCursorShape_ = shape;
    pendingUpdate_ = false;
}

// Has ncurses repaint the whole screen (and take the terminal again after a suspend);
// the painter then knows what the screen shows.
void TTerminalScreen::repaintThroughCurses(int cursorShape)
{
    if (painterUsable_) {
        // Between full repaints the cells went to the painter only.
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x)
                putCell(x, y);
    }
    if (cursorShape != 0)
        wmove(stdscr, cursor_.y, cursor_.x);
    leaveok(stdscr, cursorShape == 0 ? TRUE : FALSE);
    wnoutrefresh(stdscr);
    doupdate();
    fullRepaint_ = false;
    painter_.adopt(size_, shown_);
    if (cursorShape != 0)
        painter_.cursorMovedTo(cursor_);
}

// Sends a sequence ncurses does not know of; what ncurses sent is out already.
void TTerminalScreen::sendRaw(const char *sequence)
{
    fflush(out_);
    writeAll(fileno(out_), sequence);
}

bool TTerminalScreen::waitEvent(TEvent &event, int timeoutMs)
{
    long long deadline = timeoutMs < 0 ? -1 : clockMs() + timeoutMs;
    char buffer[512];
    for (;;) {
        if (input_.take(event))
            return true;
        long long now = clockMs();
        long long escapeDue = lastInputTime_ + escapeDelay;
        if (input_.hasPending() && now >= escapeDue) {
            // The delay counts only while nothing more waits: what came meanwhile (keys
            // handled slowly after one long read) may be the rest of the sequence.
            if (!inputClosed_ && inputWaiting()) {
                takeWaitingInput();
                continue;
            }
            input_.flushPending();
            continue;
        }
        if (deadline >= 0 && now >= deadline)
            return false;
        long long wait = deadline < 0 ? -1 : deadline - now;
        if (input_.hasPending())
            wait = wait < 0 ? escapeDue - now : std::min(wait, escapeDue - now);
        if (inputClosed_ && (wait < 0 || wait > 100))
            wait = 100;  // nothing more can come from the terminal: neither spin nor block
        std::vector<pollfd> fds = {{wakePipe[0], POLLIN, 0}, {inputClosed_ ? -1 : inputFd_, POLLIN, 0}};
        for (int fd : watched_)
            fds.push_back({fd, POLLIN, 0});
        int ready = poll(fds.data(), nfds_t(fds.size()), int(wait));
        if (ready < 0)
            return false;  // a signal: let the caller look at takeResize()
        if (fds[0].revents & POLLIN) {
            drainWakePipe();
            return false;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            ssize_t got = read(inputFd_, buffer, sizeof buffer);
            if (got > 0)
                feedInput(std::string_view(buffer, size_t(got)));
            else if (got == 0 || (errno != EINTR && errno != EAGAIN))
                inputClosed_ = true;
            continue;
        }
        bool watchedReadable = false;
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                watchedReadable = true;
                if (std::find(readableWatched_.begin(), readableWatched_.end(), fds[i].fd) == readableWatched_.end())
                    readableWatched_.push_back(fds[i].fd);
            }
        }
        if (watchedReadable)
            return false;
        if (inputClosed_ && ready == 0 && !input_.hasPending())
            return false;
    }
}

TPoint TTerminalScreen::terminalSize() const
{
    winsize ws = {};
    if (ioctl(fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return {ws.ws_col, ws.ws_row};
    return size_;
}

// Takes the terminal's current size; true when it changed.
bool TTerminalScreen::adoptTerminalSize()
{
    TPoint now = terminalSize();
    if (now == size_)
        return false;
    selectScreen();
    resizeterm(now.y, now.x);
    size_ = now;
    clearShown();
    return true;
}

bool TTerminalScreen::takeResize()
{
    if (suspended_)
        return false;  // resume() looks at the size again
    bool changed = resizedWhileSuspended_;
    resizedWhileSuspended_ = false;
    if (windowChanged) {
        windowChanged = 0;
        changed = adoptTerminalSize() || changed;
    }
    return changed;
}

void TTerminalScreen::watchDescriptor(int fd)
{
    if (fd >= 0 && std::find(watched_.begin(), watched_.end(), fd) == watched_.end())
        watched_.push_back(fd);
}

void TTerminalScreen::unwatchDescriptor(int fd)
{
    std::erase(watched_, fd);
    std::erase(readableWatched_, fd);
}

bool TTerminalScreen::takeReadable(int fd) { return std::erase(readableWatched_, fd) > 0; }

int TTerminalScreen::resizeWakeFd()
{
    openWakePipe();
    return wakePipe[0];
}

void TTerminalScreen::drainResizeWake() { drainWakePipe(); }

bool TTerminalScreen::setScreenSize(TPoint newSize)
{
    if (newSize == size_)
        return true;
    if (newSize != terminalSize())
        return false;
    adoptTerminalSize();
    return true;
}

void TTerminalScreen::leaveProgramMode()
{
    selectScreen();
    if (mouse_) {
        sendRaw(bracketedPasteOff);
        sendRaw(extendedKeysOff);
        sendRaw(mouseOff);
    }
    if (cursorShapeCapability_ && shownCursorShape_ > 0) {
        if (const char *reset = stringCapability("Se"))
            sendRaw(reset);
    }
    curs_set(1);
    endwin();
    fflush(out_);
    shownCursorShape_ = -1;
}

bool TTerminalScreen::inputWaiting() const
{
    pollfd input = {inputFd_, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & POLLIN);
}

// Reads what the terminal has sent so far, without waiting, into the input queue.
void TTerminalScreen::takeWaitingInput()
{
    char buffer[512];
    while (!inputClosed_ && inputWaiting()) {
        ssize_t got = read(inputFd_, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            inputClosed_ = true;
        if (got <= 0)
            break;
        feedInput(std::string_view(buffer, size_t(got)));
    }
}

bool TTerminalScreen::takeEventIf(TEvent &event, const std::function<bool(const TEvent &)> &wanted)
{
    takeWaitingInput();
    // Nothing more waits: an unfinished sequence older than the escape delay is a key.
    if (input_.hasPending() && clockMs() >= lastInputTime_ + escapeDelay)
        input_.flushPending();
    return input_.takeFirst(event, wanted);
}

std::string TTerminalScreen::takeUnreadInput() { return input_.takeUnreadBytes(); }

void TTerminalScreen::feedInput(std::string_view bytes)
{
    if (bytes.empty())
        return;
    input_.feed(bytes);
    lastInputTime_ = clockMs();
}

void TTerminalScreen::suspend()
{
    if (suspended_)
        return;
    leaveProgramMode();
    suspended_ = true;
}

void TTerminalScreen::resume()
{
    if (!suspended_)
        return;
    selectScreen();
    suspended_ = false;
    windowChanged = 0;
    if (adoptTerminalSize())
        resizedWhileSuspended_ = true;  // the next takeResize() tells the application
    else
        clearok(curscr, TRUE);  // repaint what was shown
    pendingUpdate_ = true;
    flush();
    if (mouse_) {
        sendRaw(mouseOn);
        sendRaw(extendedKeysOn);
        sendRaw(bracketedPasteOn);
    }
}
