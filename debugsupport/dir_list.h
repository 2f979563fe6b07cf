#pragma once
// The directories searched for source files, one per item.
#include "debugsupport/string_list.h"

class TDirList : public THeapStringList {
public:
    TDirList() = default;
    // A list filled by parse(text).
    explicit TDirList(const char *text) { parse(text); }

    // Replaces the items by the directories of text: separated by ';' when the text
    // holds one (so that a directory may contain blanks), otherwise by runs of blanks.
    // Items lose the blanks at both ends; empty items are dropped.
    void parse(const char *text);
    // The items with the separator between them; a new heap string in *holder, also
    // returned.
    char *join(char **holder, const char *separator);
    // The line to edit: joined with blanks, or, when a directory holds a blank, with
    // "; " (ending in ';' when there is only one), so that parse gives the same items back.
    char *joinForEditing(char **holder);

    static TStreamable *build();
    static const char *const name;

protected:
    explicit TDirList(StreamableInit) : THeapStringList(streamableInit) {}
    const char *streamableName() const override { return name; }
};
