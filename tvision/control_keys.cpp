/*
 * Finds a title's hot key, tests key events against it, and maps Ctrl-letter keys onto cursor keys
 * for the controls.
 */
#include "tvision/control_keys.h"
#include "tvision/cp437.h"
#include "tvision/menu_view.h"

uchar hotKey(const char *text)
{
    if (text == nullptr)
        return 0;
    for (const char *p = text; *p; ++p)
        if (*p == '~')
            return p[1] == '\0' ? 0 : cp437ToUpper(uchar(p[1]));
    return 0;
}

bool isHotKeyPress(const TEvent &event, uchar hot, bool plainToo)
{
    if (event.what != evKeyDown || hot == 0)
        return false;
    // Alt plus the letter always matches. The plain character matches only when plainToo is set,
    // and a zero charCode never does.
    if (getAltChar(event.keyDown.keyCode) == char(hot))
        return true;
    return plainToo && event.keyDown.charCode != 0 && cp437ToUpper(event.keyDown.charCode) == hot;
}

ushort ctrlToArrow(ushort keyCode)
{
    struct Pair {
        ushort letter;
        ushort arrow;
    };
    static constexpr Pair pairs[] = {
        {kbS, kbLeft}, {kbD, kbRight}, {kbE, kbUp},     {kbX, kbDown},      {kbA, kbHome}, {kbF, kbEnd},
        {kbG, kbDelete}, {kbV, kbInsert}, {kbH, kbBackSpace}, {kbR, kbPgUp}, {kbC, kbPgDn},
    };
    // Only keys whose modifier bits equal the Ctrl code are mapped.
    if ((keyCode & kbModifierMask) != kbCtrlCode)
        return keyCode;
    for (const Pair &pair : pairs)
        if ((keyCode & kbKeyIndexMask) == pair.letter)
            return pair.arrow;
    return keyCode;
}
