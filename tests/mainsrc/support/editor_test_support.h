#pragma once
#include <cstdarg>
#include <string>
#include <vector>

#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_notices.h"

namespace editor_test {

struct Question {
    int number;
    std::string argument; // the file name, or the size for question 0
    bool operator==(const Question &) const = default;
};

// Records every question asked and every notice shown while it exists, and answers
// questions with `answer`.
class Recorder : public EditorNotices {
public:
    Recorder();
    ~Recorder() override;

    std::vector<Question> questions;
    std::vector<std::string> boxes;
    std::vector<std::string> progressTitles;
    std::vector<unsigned long long> progressUpdates;
    int progressOpen = 0;
    static unsigned answer;

    std::vector<int> questionNumbers() const;

    void messageBox(BoxKind, const char *text) override { boxes.emplace_back(text); }
    void openProgress(const char *title, uint64_t) override
    {
        progressTitles.emplace_back(title);
        ++progressOpen;
    }
    void updateProgress(uint64_t done) override { progressUpdates.push_back(done); }
    void closeProgress() override { --progressOpen; }

private:
    static unsigned record(int question, ...);
    static Recorder *active;
    EditorNotices *previousNotices;
    TEditorDialog previousDialog;
};

} // namespace editor_test

#include "mainsrc/text/editor_text.h"

namespace editor_test {

// An editor text with its buffer allocated, as the editor's constructor leaves it.
struct TextModel : EditorText {
    TextModel()
    {
        initBuffer();
        isValid = buffer != nullptr;
        setBufferLength(0);
    }
};

// Puts `text` into the buffer and converts it as a freshly read file.
void setText(EditorText &editor, const std::string &text);
// The text's lines as the line table splits them, line ends included.
std::vector<std::string> lines(const EditorText &editor);
std::string text(const EditorText &editor);

} // namespace editor_test
