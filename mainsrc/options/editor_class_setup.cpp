/*
 * Builds the class-wide pseudo-macro collection from a data file and registers an exit handler
 * that destroys it and releases the search engines. classSetUp makes repeat calls do nothing
 * unless forced, and the handler clears it again.
 */
#include "mainsrc/options/editor_class_setup.h"

#include <cstdlib>

#include "mainsrc/macros/pseudo_macros.h"
#include "mainsrc/text/search_engine.h"
#include "platform/data_files.h"

namespace {

bool classSetUp = false;
bool cleanUpRegistered = false;

void releaseEditorClass()
{
    TObject::destroy(pmacrosGlobal);
    pmacrosGlobal = nullptr;
    releaseSearchEngines();
    classSetUp = false;
}

}  // namespace

int initEditorClass(const char *fileName, bool force)
{
    if (classSetUp && !force)
        return 0;
    if (!pmacrosGlobal)
        pmacrosGlobal = new TPMCollection(32, 8);
    const int result = parsePseudoMacros(FindDataFile(fileName), pmacrosGlobal) ? 0 : 1;
    if (!cleanUpRegistered)
        cleanUpRegistered = std::atexit(releaseEditorClass) == 0;
    classSetUp = true;
    return result;
}
