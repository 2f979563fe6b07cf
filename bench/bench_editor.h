#pragma once
// An editor view outside any window, holding a text, for the editor benchmarks.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/line_scanners.h"

struct BenchEditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};
using BenchEditor = std::unique_ptr<TCEditor, BenchEditorDeleter>;

// An 80x25 editor holding `text`, scanned with `scan` (highlighting on unless plain).
inline BenchEditor benchEditorHolding(const std::string &text, LineScanner scan = scanLinePlain)
{
    BenchEditor editor(new TCEditor(TRect(0, 0, 80, 25), nullptr, nullptr, nullptr, nullptr, false));
    editor->scanLine = scan;
    editor->highlightKind = scan == scanLinePlain ? 0 : 1;
    editor->setBufSize(uint32_t(text.size()) + 1);
    std::memcpy(editor->buffer, text.data(), text.size());
    editor->setBufferLength(uint32_t(text.size()));
    return editor;
}

// About `size` bytes of C-like lines, each naming its own number.
inline std::string cLikeText(size_t size)
{
    std::string text;
    text.reserve(size + 200);
    char line[128];
    for (size_t n = 0; text.size() < size; ++n) {
        int length = std::snprintf(line, sizeof line, "    value_%zu = compute(value_%zu, \"text\");\n", n, n);
        text.append(line, size_t(length));
    }
    return text;
}
