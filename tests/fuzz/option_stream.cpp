// Editor option streams: the input is read as the record of an editor's state, and an
// editor read is then drawn and edited, so that every field it took is used.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "mainsrc/options/editor_option_streams.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/view/editor_view.h"
#include "tvision/pstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char *>(data), size));
    ipstream is(&buffer);
    auto editor = std::make_unique<TCEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, 0);
    if (!readEditor(is, *editor))
        return 0;
    editor->draw();
    editor->insertText("ab\r\n\tc", 0, 6, true, false, true);
    for (ushort mark = 0; mark < 10; ++mark)
        editor->handleCommand(ushort(cmcGotoMark0 + mark));
    for (ushort command : {cmcSelLength, cmcSelRectCopy, cmcSelRectToUpper, cmcUndo, cmcUndo})
        editor->handleCommand(command);
    editor->draw();
    return 0;
}
