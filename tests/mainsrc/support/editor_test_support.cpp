/*
 * Captures what the editor asks and shows during a test, and fills or reads an editor text's
 * buffer. A Recorder takes over the notice sink and the question function for as long as it
 * exists, records each question with its argument, and answers with the shared static answer. Its
 * destructor restores both hooks.
 */
#include "tests/mainsrc/support/editor_test_support.h"

namespace editor_test {

Recorder *Recorder::active = nullptr;
unsigned Recorder::answer = answerCancel;

Recorder::Recorder()
    : previousNotices(setEditorNotices(this)), previousDialog(editorDialog)
{
    active = this;
    // The answer is reset on each construction, so one test's choice never carries into the next.
    answer = answerCancel;
    editorDialog = record;
}

Recorder::~Recorder()
{
    editorDialog = previousDialog;
    setEditorNotices(previousNotices);
    active = nullptr;
}

// The function is static, so it can be stored in editorDialog. It reads the single extra argument
// only for questions known to carry one: an unsigned long size for edOutOfMemory, or a file name
// for the other three. Any other question is recorded with an empty argument.
unsigned Recorder::record(int question, ...)
{
    Question asked{question, {}};
    va_list args;
    va_start(args, question);
    if (question == edOutOfMemory)
        asked.argument = std::to_string(va_arg(args, unsigned long));
    else if (question == edReadError || question == edReadOnlyFile || question == edSaveModify)
        asked.argument = va_arg(args, const char *);
    va_end(args);
    if (active)
        active->questions.push_back(asked);
    return answer;
}

std::vector<int> Recorder::questionNumbers() const
{
    std::vector<int> numbers;
    for (const Question &q : questions)
        numbers.push_back(q.number);
    return numbers;
}

} // namespace editor_test

#include <cstring>

namespace editor_test {

void setText(EditorText &editor, const std::string &text)
{
    // The buffer is sized before the copy, so memcpy has room for every byte.
    editor.setBufSize(uint32_t(text.size()));
    std::memcpy(editor.buffer, text.data(), text.size());
    editor.setBufferLength(uint32_t(text.size()));
}

std::vector<std::string> lines(const EditorText &editor)
{
    std::vector<std::string> result;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < editor.lineTable.count; ++i) {
        // Each line starts where the lengths of the earlier lines add up to.
        result.emplace_back(editor.buffer + offset, editor.lineTable.lengths[i]);
        offset += editor.lineTable.lengths[i];
    }
    return result;
}

// The raw bytes, with CR LF left as it is.
std::string text(const EditorText &editor) { return std::string(editor.buffer, editor.bufLen); }

} // namespace editor_test
