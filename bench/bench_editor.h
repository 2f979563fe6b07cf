#pragma once
// An editor view outside any window, holding a text, for the editor benchmarks.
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
