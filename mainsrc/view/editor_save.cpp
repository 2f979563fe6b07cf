// Saving an editor's text: backups, line-end style, compression, attributes and times.
// The text is saved through a FileReplacement: a failed write never loses the old file,
// which keeps its backup name as well.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mainsrc/text/compressed_file.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_file_utils.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/view/editor_view.h"
#include "tvision/event.h"
#include "tvision/file_replacement.h"
#include "tvision/group.h"
#include "tvision/translation.h"
#include "tvision/util.h"

namespace {

constexpr uint32_t efMakeBackups = 0x1000, efKeepLfOnly = 0x2000, efTildeBackups = 0x8000,
                   efHideBackups = 0x10000, efOfferClearReadOnly = 0x20000;

// Writes the text, as one block or line by line with LF-only line ends.
bool writeText(CompressedWriter &out, const EditorText &editor, bool lfOnly)
{
    if (!lfOnly)
        return editor.bufLen == 0 || out.write(editor.buffer, editor.bufLen) == long(editor.bufLen);
    std::string line;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < editor.lineTable.count && offset < editor.bufLen; ++i) {
        uint32_t length = std::min<uint32_t>(editor.lineTable.lengths[i], editor.bufLen - offset);
        line.assign(editor.buffer + offset, length);
        offset += length;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
            line.replace(line.size() - 2, 2, "\n");
        if (!line.empty() && out.write(line.data(), line.size()) != long(line.size()))
            return false;
    }
    return true;
}

uint32_t countLines(const EditorText &editor)
{
    return uint32_t(std::count(editor.buffer, editor.buffer + editor.bufLen, '\n')) +
           (editor.bufLen > 0 && editor.buffer[editor.bufLen - 1] != '\n' ? 1 : 0);
}

} // namespace

bool TCEditor::saveFile(bool lfOnlyRequest, bool forceCrLf, bool keepTime)
{
    const std::string name = fileName;
    if (name.empty())
        return false;
    const bool writeLfOnly = lfOnlyRequest || (lfOnly && (editorFlags & efKeepLfOnly) && !forceCrLf);

    // A symbolic link stays a link: the file it names is the one written.
    FileReplacement replacement(name);
    const std::string &target = replacement.target();
    const bool exists = replacement.exists() && replacement.targetIsRegularOrMissing();
    if (!replacement.targetIsRegularOrMissing()) {
        // A directory, device or pipe of that name: the text cannot go there, and
        // renaming over it would destroy it.
        editorDialog(edCannotCreate, name.c_str());
        return false;
    }
    std::string backupName;
    if ((editorFlags & efMakeBackups) && exists) {
        backupName = (editorFlags & efTildeBackups) ? AddTildeToExtension(target) : BackupFileName(target);
        if (backupName == target) {
            if (editorDialog(edBackupFailed, name.c_str()) != answerYes)
                return false;
            backupName.clear();
        }
    }
    if (backupName.empty() && (editorFlags & efOfferClearReadOnly) && (fileAttributes & faReadOnly)) {
        if (editorDialog(edReadOnlyFile, name.c_str()) == answerYes) {
            if (clearReadOnlyAttribute(target.c_str()))
                fileAttributes &= uint8_t(~faReadOnly);
            else
                editorDialog(edAttributesFailed, name.c_str());
        }
    }

    // The text goes to a new file beside the old one, which then takes its name, or, when
    // other names lead to the file or nothing can be made beside it, over the old file in
    // place; either way the old text is back when the save fails.
    const std::string written = replacement.begin();
    if (written.empty()) {
        editorDialog(edCannotCreate, name.c_str());
        return false;
    }
    if (!backupName.empty()) {
        if (replacement.keepBackup(backupName)) {
            if (editorFlags & efHideBackups)
                HideFile(backupName.c_str());
            RememberBackup(backupName.c_str());
        } else if (editorDialog(edBackupFailed, name.c_str()) != answerYes) {
            return false;
        }
    }
    CompressedWriter out;
    if (!out.open(written.c_str(), int(compression))) {
        editorDialog(edCannotCreate, name.c_str());
        return false;
    }
    commitEditLine();
    const bool textWritten = writeText(out, *this, writeLfOnly);
    const bool closed = out.close();
    if (!textWritten || !closed || !out.ok() || !replacement.commit()) {
        editorDialog(edWriteError, name.c_str());
        return false;
    }

    modified = false;
    update(updateWholeView);
    markUndoSaved();
    if (writeLfOnly != lfOnly) {
        lfOnly = writeLfOnly;
        updateCommands(true);
    }

    struct stat status {};
    // At most 542 characters: a long name is cut.
    char message[543];
    if (::stat(name.c_str(), &status) == 0) {
        std::snprintf(message, sizeof message, TTranslation::translate("Saved: %s (%ld bytes %d lines)."),
                      name.c_str(), long(status.st_size), int(countLines(*this)));
        getFileIdentity(fileIdentity, name.c_str(), &status);
        fileAttributes = readFileAttributes(name.c_str()) | faArchive;
        if (!keepTime)
            fileTime = uint32_t(status.st_mtime);
    } else {
        std::snprintf(message, sizeof message, "%s", TTranslation::translate("Stat failed."));
    }
    setStatusMessage(message);
    if (keepTime && fileTime) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(fileTime);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, name.c_str(), times, 0);
    }
    loadTime = uint32_t(std::time(nullptr));
    return true;
}

bool TCEditor::saveAs(bool lfOnlyRequest, bool forceCrLf)
{
    const bool wasReadOnly = readOnly;
    readOnly = false;
    const std::string oldName = fileName;
    const uint32_t oldCompression = compression;
    auto giveUp = [&] {
        std::snprintf(fileName, sizeof fileName, "%s", oldName.c_str());
        compression = oldCompression;
        readOnly = wasReadOnly;
        if (this == clipboardEditor)
            fileName[0] = 0;
        return false;
    };
    if (editorDialog(edSaveAs, fileName) == answerCancel || !fileName[0])
        return giveUp();
    if (IsRegularFile(fileName)) {
        const bool sameName = oldName == fileName && (lfOnlyRequest || forceCrLf);
        if (editorDialog(edOverwrite, fileName, int(sameName)) != answerYes)
            return giveUp();
    }
    if (compression != ckPlain && editorDialog(edSaveCompressed, fileName) == answerNo)
        compression = ckPlain;
    if (!saveFile(lfOnlyRequest, forceCrLf, false))
        return giveUp();
    if (owner)
        message(owner, evBroadcast, cmcUpdateTitle, nullptr);
    applyFileVariables(buffer, bufLen);
    update(updateWholeView);
    if (this == clipboardEditor)
        fileName[0] = 0;
    return true;
}

bool TCEditor::save()
{
    if (readOnly)
        return false;
    return fileName[0] ? saveFile(false, false, false) : saveAs(false, false);
}

bool TCEditor::saveSameTime()
{
    if (readOnly)
        return false;
    if (fileName[0] && fileTime)
        return saveFile(false, false, true);
    editorDialog(edCannotKeepTime);
    return false;
}
