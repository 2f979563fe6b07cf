#pragma once
// The record of question 13 (the local options of one editor), filled by the editor
// and given back changed by the host.
#include <cstdint>

class TNoCaseSOSStringCollection;

struct LocalOptionsRecord {
    uint32_t highlightKind;                  // 0 none, 1 C/C++, 2 Pascal, 3 Clipper, 4 a definition
    TNoCaseSOSStringCollection *languages;   // the syntax-language names
    uint32_t syntaxPosition;                 // the editor's definition in that list
    uint32_t options;                        // the packed local option bits
    char tabSize[3];                         // "%2u"
    char indentSize[3];                      // "%2u"
    char wrapColumn[6];                      // "%3u": up to the longest line, 65535
    char columnMarkers[256];                 // decimal columns separated by blanks
};
