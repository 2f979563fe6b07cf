// The one-time set-up of the editor class, run by the first editor built.
#include <cstdlib>

#include "mainsrc/editor_host_hooks.h"
#include "mainsrc/editor_view.h"
#include "mainsrc/pseudo_macros.h"
#include "mainsrc/search_engine.h"
#include "platform/data_files.h"

namespace {

// Set by the first set-up and cleared at exit by releaseEditorClass.
bool classSetUp = false;

void releaseEditorClass()
{
    // Destroys the global pseudo-macro collection and releases the search engines.
    if (pmacrosGlobal) {
        TObject::destroy(pmacrosGlobal);
        pmacrosGlobal = nullptr;
    }
    releaseSearchEngines();
    classSetUp = false;
}

} // namespace

int TCEditor::initEditorClass(const char *pmacrosFile, bool force)
{
    // Repeated calls do nothing unless forced; a forced call parses again into the existing
    // collection.
    if (classSetUp && !force)
        return 0;
    if (!pmacrosGlobal)
        pmacrosGlobal = new TPMCollection(32, 8);
    int read = parsePseudoMacros(FindDataFile(pmacrosFile), pmacrosGlobal);
    editorCommandSet.enableRange(600, 758);
    // The exit handler is registered only once, on the first set-up.
    if (!classSetUp)
        std::atexit(releaseEditorClass);
    classSetUp = true;
    // 0 when parsePseudoMacros returned non-zero, 1 when it returned 0.
    return read ? 0 : 1;
}
