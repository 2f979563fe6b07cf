#pragma once
#include <cstdint>

// What the editor shows its user besides questions: message boxes and the progress of
// long work. The default shows nothing; the application installs one that draws boxes
// and the "Parsing file" progress window, tests install recorders.
class EditorNotices {
public:
    enum BoxKind { warning = 0, error = 1, information = 2 };

    virtual ~EditorNotices() = default;
    virtual void messageBox(BoxKind, const char *) {}
    virtual void openProgress(const char * /*title*/, uint64_t /*total*/) {}
    virtual void updateProgress(uint64_t /*done*/) {}
    virtual void closeProgress() {}
    virtual void beep() {}
    // Switches the busy indicator; returns its previous state.
    virtual bool setBusy(bool) { return false; }
};

EditorNotices &editorNotices();
// Installs another notice sink (null restores the silent default); returns the old one.
EditorNotices *setEditorNotices(EditorNotices *notices);
