// The local options of one editor, asked of the host as question 13.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/options/editor_option_streams.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/options/local_options_record.h"
#include "mainsrc/syntax/syntax_definitions.h"

namespace {

// The host request made when real tabs are on without the one safe filling combination.
constexpr int hostTabsWithoutFill = 6;

} // namespace

void TCEditor::setLocalOptions()
{
    LocalOptionsRecord record{};
    record.highlightKind = highlightKind;
    record.languages = syntaxLanguages;
    // A syntax not found in the list (negative position) is shown as the first entry.
    record.syntaxPosition = uint32_t(std::max(syntaxListPosition(int(genericSyntax)), 0));
    record.options = packLocalOptions();
    // % 100 keeps two digits for the 3-byte field, so 123 shows as "23".
    std::snprintf(record.tabSize, sizeof record.tabSize, "%2u", TabSize % 100);
    std::snprintf(record.indentSize, sizeof record.indentSize, "%2u", IndentSize % 100);
    std::snprintf(record.wrapColumn, sizeof record.wrapColumn, "%3u", WrapCol);
    colMarkersToString(ColMarkersArray, record.columnMarkers, sizeof record.columnMarkers);
    if (editorDialog(edLocalOptions, &record) == 0)
        return;

    applyLocalOptions(record.options, true);
    // Only kind 4 takes a definition chosen from the list; every other kind passes -1.
    int definition = record.highlightKind == 4 ? syntaxByListPosition(int(record.syntaxPosition)) : -1;
    setHighlighting(int(record.highlightKind), definition);
    // atoi gives 0 for text that is no number, which becomes 1.
    TabSize = uint32_t(std::max(1, std::atoi(record.tabSize)));
    IndentSize = uint32_t(std::max(1, std::atoi(record.indentSize)));
    WrapCol = uint32_t(std::clamp(std::atoi(record.wrapColumn), 8, int(maxLineLength)));
    delete[] ColMarkersArray;
    ColMarkersArray = colMarkersFromText(record.columnMarkers);
    update(updateWholeView);
    // The same combination the global check accepts; in addition, the request is made here only
    // while highlighting is on after setHighlighting.
    const bool fillingSafe = AutoIndent && !IntelIndent && OptimalFill && NoInsideTabs && !TabIndents &&
                             !UseIndentSize && !BackspaceUnindents;
    if (highlightKind != 0 && UseTabs && !fillingSafe)
        HostEditorRequest(hostTabsWithoutFill);
}
