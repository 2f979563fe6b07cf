#pragma once
// An editor outside any window for the tests of text changes, with readable text
// (line ends shown as "\n") and a check that the line table matches the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mainsrc/view/editor_view.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tvision/collection.h"
#include "tvision/event.h"

namespace edit_test {

struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};
using EditorPtr = std::unique_ptr<TCEditor, EditorDeleter>;

inline EditorPtr makeEditor(const std::string &text)
{
    EditorPtr editor(new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, false));
    editor_test::setText(*editor, text);
    editor->TabSize = 8;
    editor->OptimalFill = false;
    editor->DontPurgeSpaces = false;
    editor->modified = false;
    return editor;
}

// Types the text's bytes as keys, a tab with the Tab key.
inline void type(TCEditor &editor, const std::string &text)
{
    for (char c : text) {
        TEvent event = keyDownEvent(c == '\t' ? kbTab : 0, uchar(c));
        editor.handleEvent(event);
    }
}

// The text with CR LF shown as "\n".
inline std::string plain(const EditorText &editor)
{
    std::string result;
    for (uint32_t i = 0; i < editor.bufLen; ++i)
        if (!(editor.buffer[i] == '\r' && i + 1 < editor.bufLen && editor.buffer[i + 1] == '\n'))
            result += editor.buffer[i];
    return result;
}

inline uint32_t offsetOf(const EditorText &editor, const char *p) { return uint32_t(p - editor.buffer); }

// Line table, line count, cursor line start and NUL end agree with the text.
inline void expectConsistent(const EditorText &editor)
{
    uint32_t sum = 0, lineEnds = 0;
    for (uint32_t i = 0; i < editor.lineTable.count; ++i)
        sum += editor.lineTable.lengths[i];
    for (uint32_t i = 0; i < editor.bufLen; ++i)
        lineEnds += editor.buffer[i] == '\n';
    EXPECT_EQ(sum, editor.bufLen);
    // A final line end may close the last line or start an empty one.
    const bool endsInLineEnd = editor.bufLen > 0 && editor.buffer[editor.bufLen - 1] == '\n';
    EXPECT_TRUE(editor.lineTable.count == lineEnds + 1 || (endsInLineEnd && editor.lineTable.count == lineEnds))
        << editor.lineTable.count << " lines for " << lineEnds << " line ends";
    EXPECT_EQ(editor.lastLine + 1, editor.lineTable.count);
    if (editor.bufLen > 0) { // an empty text may count no line at all
        EXPECT_EQ(uint32_t(editor.limit.y), editor.lastLine + 1);
    }
    EXPECT_EQ(editor.buffer[editor.bufLen], 0);
    uint32_t start = 0;
    for (int32_t i = 0; i < editor.cursorY; ++i)
        start += editor.lineTable.lengths[i];
    EXPECT_EQ(offsetOf(editor, editor.curLineStart), start);
    auto all = editor_test::lines(editor);
    for (size_t i = 0; i + 1 < all.size(); ++i)
        EXPECT_TRUE(all[i].size() >= 2 && all[i].substr(all[i].size() - 2) == "\r\n") << "line " << i;
}

// The offset of a column of a line.
inline uint32_t at(const EditorText &editor, uint32_t line, uint32_t byte)
{
    uint32_t offset = 0;
    for (uint32_t i = 0; i < line; ++i)
        offset += editor.lineTable.lengths[i];
    return offset + byte;
}

// Marked lines on given line numbers, installed in an editor for the test's life.
class TestMarks {
    // Holds the marks without owning them.
    struct MarkList : TCollection {
        MarkList() : TCollection(4, 4) {}
        void writeItem(void *, opstream &) override {}
        void *readItem(ipstream &) override { return nullptr; }
        const char *streamableName() const override { return "MarkList"; }
    };

public:
    struct Mark {
        uint32_t word, line, kind;
    };
    TestMarks(TCEditor &editor, std::initializer_list<uint32_t> lines) : editor(editor), marks(lines.size())
    {
        editor.markedLines = new MarkList;
        size_t i = 0;
        for (uint32_t line : lines) {
            marks[i] = Mark{0, line, 2};
            editor.markedLines->insert(&marks[i++]);
        }
    }
    ~TestMarks()
    {
        editor.markedLines->removeAll();
        delete editor.markedLines;
        editor.markedLines = nullptr;
    }
    uint32_t line(size_t i) const { return marks[i].line; }

private:
    TCEditor &editor;
    std::vector<Mark> marks;
};

} // namespace edit_test
