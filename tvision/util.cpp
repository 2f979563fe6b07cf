/*
 * String helpers and a function that sends one event to a view and returns its answer.
 */
#include "tvision/util.h"
#include <cstring>
#include "tvision/view.h"

char *newStr(const char *s)
{
    if (s == nullptr)
        return nullptr;
    char *copy = new char[std::strlen(s) + 1];
    std::strcpy(copy, s);
    return copy;
}

int cstrlen(const char *s)
{
    int length = 0;
    // A null string gives 0, and each '~' is skipped, so "~F~ile" counts 4.
    for (; s && *s; ++s)
        if (*s != '~')
            ++length;
    return length;
}

void *message(TView *receiver, ushort what, ushort command, void *infoPtr)
{
    if (receiver == nullptr)
        return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    receiver->handleEvent(event);
    // A view that answers clears the event, and TView::clearEvent puts that view into infoPtr.
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}
