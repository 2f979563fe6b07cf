#pragma once
// Turns the bytes an xterm-like terminal sends into key events and raw mouse events
// (evMouseDown/evMouseUp/evMouseMove; the event queue adds double clicks and repeats).
// Knows the CSI and SS3 key sequences with their modifier parameter, xterm's extended
// key reports (CSI 27;mod;code~ and CSI code;mod u), Alt as an ESC prefix, control characters, UTF-8 text and the SGR (1006)
// and classic mouse reports. Unknown sequences are dropped, never typed.
// A bracketed paste (CSI 200 ~ text CSI 201 ~) is one evPaste event holding its text as
// typing would give it, however many reads it comes in.
#include <deque>
#include <string>
#include <string_view>

#include "tvision/event.h"

class TXtermInput {
public:
    void feed(std::string_view bytes);
    // The next decoded event, oldest first.
    bool take(TEvent &event);
    // The oldest decoded event that `wanted` accepts; the others stay, in their order.
    template <class Wanted> bool takeFirst(TEvent &event, Wanted wanted)
    {
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (wanted(it->event)) {
                event = it->event;
                events_.erase(it);
                return true;
            }
        }
        return false;
    }
    // The bytes of every event not taken yet and of an unfinished sequence, as they
    // came, in order; all of it is taken. (Bytes of a sequence that was dropped are
    // not among them.)
    std::string takeUnreadBytes();

    // True while the bytes fed end in an unfinished sequence that only a pause can
    // finish (a lone ESC above all).
    // A paste waits for its end marker, not for a pause.
    bool hasPending() const { return !pending_.empty() && !pasting_; }
    // Ends an unfinished sequence after such a pause: a lone ESC is the Esc key, ESC and
    // one more character is that key with Alt, anything else is dropped.
    void flushPending();
    // In a UTF-8 locale a typed character outside ASCII is typed as its UTF-8 bytes, one
    // key event each, so that text typed is the locale's text; elsewhere it is mapped to
    // its code page 437 character (and dropped where the code page has none).
    void setUtf8Text(bool on) { utf8Text_ = on; }

private:
    struct Sequence;
    // Bytes used by the event or dropped sequence at the start of `bytes`; 0 when the
    // bytes end before it does.
    size_t decodeOne(std::string_view bytes);
    size_t decodePlain(std::string_view bytes, ushort modifiers);
    size_t decodeEscape(std::string_view bytes);
    size_t decodeControlSequence(std::string_view bytes, size_t start);
    void dispatchKeySequence(const Sequence &sequence);
    void dispatchModifiedKey(int code, int modifierParameter);
    void dispatchMouse(int code, int column, int row, bool released);
    void pushKey(ushort keyCode, uchar charCode);
    // Takes the bytes of a paste up to its end marker; all but what may begin the marker
    // when it is not among them.
    size_t takePasted(std::string_view bytes);
    void finishPaste();
    // The pasted bytes as typing them would give them: UTF-8 in a UTF-8 locale, code
    // page 437 elsewhere, bytes that make no character dropped.
    std::string typedText(std::string_view raw) const;

    // An event with the bytes it was decoded from (the first event of several that one
    // character made holds them all).
    struct Decoded {
        TEvent event;
        std::string bytes;
    };

    // Gives the events pushed since `firstNew` the bytes they came from.
    void attachBytes(size_t firstNew, std::string_view bytes);

    std::string pending_;
    bool pasting_ = false;
    std::string pastedRaw_;
    std::deque<Decoded> events_;
    uchar buttonsDown_ = 0;
    bool utf8Text_ = false;
};
