#pragma once
// A pointer to an editor that turns null when the editor goes, for holders that may
// outlive it: a macro may close the window of the editor it works on.
class TCEditor;

class EditorWatch {
public:
    EditorWatch(TCEditor *editor = nullptr);
    EditorWatch(const EditorWatch &other);
    ~EditorWatch();
    EditorWatch &operator=(const EditorWatch &other);
    EditorWatch &operator=(TCEditor *editor);

    TCEditor *get() const { return watched; }
    operator TCEditor *() const { return watched; }
    TCEditor *operator->() const { return watched; }

    // Every watch on the editor turns null; the editor calls it as it goes.
    static void editorGone(const TCEditor *editor);

private:
    TCEditor *watched;
};
