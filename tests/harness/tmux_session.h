#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace pelix::test {

// One cell of a captured screen: its glyph (UTF-8) and colours. Colours are
// 0-255 palette indexes, or -1 for the terminal's default.
struct ScreenCell {
    std::string glyph = " ";
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
};

// Runs a terminal program inside a private tmux server at a fixed size, types keys
// into it and reads its screen back. The server is killed and its socket removed when
// the object goes away, or once the test process has ended if it never went away.
class TmuxSession {
public:
    struct Options {
        int columns = 80;
        int rows = 25;
        std::string workingDirectory;            // empty: the current one
        std::map<std::string, std::string> environment;
        // tmux's extended-keys option: the program may ask for xterm's extended key
        // reports. (send-keys still turns C-i into Tab: send such keys with typeText.)
        bool extendedKeys = false;
    };

    explicit TmuxSession(const std::string &shellCommand);
    TmuxSession(const std::string &shellCommand, const Options &options);
    ~TmuxSession();
    TmuxSession(const TmuxSession &) = delete;
    TmuxSession &operator=(const TmuxSession &) = delete;

    // Keys by name, one after another: "F8", "Shift+F8", "Ctrl+F9", "Alt+X", "Ctrl+Home",
    // "Up", "PgDn", "Enter", "Esc", "Tab", "a", ... (tmux's own names such as "C-Home" work too).
    void sendKeys(const std::vector<std::string> &keyNames);
    void sendKey(const std::string &keyName) { sendKeys({keyName}); }
    // The same keys in one go, as a fast typist's or a paste's: the program reads them
    // together.
    void sendKeysAtOnce(const std::vector<std::string> &keyNames);
    // Literal text, character by character.
    void typeText(const std::string &text);
    // The text as the terminal pastes it: between bracketed-paste markers when the
    // program asked for them, as plain input otherwise. Line ends go as carriage returns.
    void pasteText(const std::string &text);

    std::string screenText();                     // rows joined by '\n', trailing blanks cut
    std::vector<std::string> screenLines();       // exactly rows() lines
    std::vector<std::vector<ScreenCell>> screenCells();

    // Bounded waits; they return false when the time ran out.
    bool waitForText(const std::string &text, std::chrono::milliseconds timeout = std::chrono::seconds(15));
    bool waitForTextGone(const std::string &text, std::chrono::milliseconds timeout = std::chrono::seconds(15));
    bool waitUntilStable(std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                         std::chrono::milliseconds timeout = std::chrono::seconds(15));
    bool waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(15));

    // Gives the terminal another size (the program gets SIGWINCH).
    void resize(int columns, int rows);
    // Appends everything the program writes to the terminal from now on to the file at
    // `path`; an empty path stops that.
    void recordOutput(const std::string &path);

    // tmux's view of the pane, a format such as "#{alternate_on}" expanded.
    std::string paneState(const std::string &format);

    bool hasExited();
    int exitStatus();      // valid once hasExited()
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Translates a key name of sendKeys() into tmux's name for it.
    static std::string tmuxKeyName(const std::string &keyName);

private:
    std::string tmux(const std::vector<std::string> &arguments, int *status = nullptr);
    std::string capture(bool withColours);

    std::string socketPath_;
    std::string configPath_;
    std::string statusPath_;
    int columns_;
    int rows_;
};

// Parses tmux's "capture-pane -e" output (text with SGR sequences) into cells.
std::vector<std::vector<ScreenCell>> parseColouredCapture(const std::string &captured, int columns, int rows);

} // namespace pelix::test
