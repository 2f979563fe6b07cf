#pragma once
// An editor text without a view, loading a C source the way a source window does.

#include <cstring>
#include <string>

#include "mainsrc/text/editor_text.h"
#include "mainsrc/syntax/line_scanners.h"

struct LoadedText : EditorText {
    explicit LoadedText(const std::string &file)
    {
        initBuffer();
        isValid = buffer != nullptr;
        scanLine = scanLineC;
        std::strncpy(fileName, file.c_str(), sizeof fileName - 1);
    }
    size_t memoryUsed() const
    {
        return bufSize + size_t(lineTable.capacity) * (sizeof(uint16_t) + sizeof(uint32_t)) + editLineSize + 4;
    }
};
