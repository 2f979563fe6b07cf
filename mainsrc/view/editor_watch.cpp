/*
 * Keeps a process-wide registry of every live EditorWatch, so that editorGone can null each watch
 * on an editor as that editor is destroyed. Constructors register and the destructor unregisters.
 * Assignment only retargets a watch that is already registered.
 */
#include "mainsrc/view/editor_watch.h"

#include <algorithm>
#include <vector>

namespace {

// Every watch that exists; few at a time, the newest last.
std::vector<EditorWatch *> &allWatches()
{
    static std::vector<EditorWatch *> watches;
    return watches;
}

} // namespace

EditorWatch::EditorWatch(TCEditor *editor) : watched(editor) { allWatches().push_back(this); }

EditorWatch::EditorWatch(const EditorWatch &other) : EditorWatch(other.watched) {}

EditorWatch::~EditorWatch()
{
    std::vector<EditorWatch *> &watches = allWatches();
    // The search runs from the back, where the newest watches sit. base() - 1 turns the reverse
    // iterator into an iterator to the element itself.
    watches.erase(std::find(watches.rbegin(), watches.rend(), this).base() - 1);
}

EditorWatch &EditorWatch::operator=(const EditorWatch &other)
{
    watched = other.watched;
    return *this;
}

EditorWatch &EditorWatch::operator=(TCEditor *editor)
{
    watched = editor;
    return *this;
}

void EditorWatch::editorGone(const TCEditor *editor)
{
    for (EditorWatch *watch : allWatches())
        if (watch->watched == editor)
            watch->watched = nullptr;
}
