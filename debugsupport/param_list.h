#pragma once
// The arguments of the program being debugged, one word per item.
#include "debugsupport/string_list.h"

class TParamList : public THeapStringList {
public:
    TParamList() = default;
    // A list filled by parse(text).
    explicit TParamList(const char *text) { parse(text); }

    // Replaces the words by those of text: blanks separate words; a single or double
    // quote opens a quoted part up to the same quote character (the quotes are
    // dropped); a backslash before a quote keeps both characters and the quote does
    // not count. False when the text ends inside a quote; the words completed before
    // it stay.
    bool parse(const char *text);
    // The words separated by single blanks, a word holding a blank in double quotes;
    // a new heap string in *holder, also returned.
    char *join(char **holder);

    static TStreamable *build();
    static const char *const name;

protected:
    explicit TParamList(StreamableInit) : THeapStringList(streamableInit) {}
    const char *streamableName() const override { return name; }
};
