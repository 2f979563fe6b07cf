/*
 * Builds the file dialog and its parts on POSIX calls. The input line holds the typed name, the
 * list reads one directory filtered by the wild card, and the info pane shows the focused entry.
 * The list broadcasts cmFileFocused and cmFileDoubleClicked through its owner; the input line and
 * the pane follow the first, and the dialog reposts the second as cmOK. valid resolves the typed
 * name against the current directory and then accepts it, changes directory and rereads, or
 * reports an error. The directory and wild card are streamed, and the list is reread on load.
 */
#include "tvision/file_dialog.h"
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>
#include "tvision/button.h"
#include "tvision/history.h"
#include "tvision/intl.h"
#include "tvision/label.h"
#include "tvision/msg_box.h"
#include "tvision/pstream.h"
#include "tvision/regular_file.h"
#include "tvision/scroll_bar.h"
#include "tvision/utf8_text.h"

namespace {

// '[' counts too, since fnmatch treats it as the start of a bracket set.
bool isWild(const std::string &s) { return s.find_first_of("*?[") != std::string::npos; }

std::string currentDirectory()
{
    // When getcwd fails, for example on a path longer than PATH_MAX, the root is used.
    std::vector<char> buffer(PATH_MAX);
    if (getcwd(buffer.data(), buffer.size()) == nullptr)
        return "/";
    return buffer.data();
}

// path made absolute against base, with ".", ".." and repeated '/' resolved. A
// trailing '/' is kept.
std::string fullPath(const std::string &path, const std::string &base)
{
    // A relative path is joined to base; for example, 'a/../b' with base '/home/x' gives
    // '/home/x/b'.
    std::string joined = !path.empty() && path[0] == '/' ? path : base + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets the last part, after the final '/', be read; the empty parts that '//' or a
    // trailing '/' produce are dropped.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // A '..' above the root stays at the root.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string &part : parts)
        result += "/" + part;
    // When nothing is left the result is the root; for example, '/..' gives '/'.
    if (result.empty() || joined.back() == '/')
        result += "/";
    return result;
}

void splitPath(const std::string &path, std::string &dir, std::string &name)
{
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so dir is empty and name is the whole
    // path.
    size_t slash = path.rfind('/');
    dir = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
}

// "*.*" is every file, with or without an extension.
bool matches(const std::string &name, const std::string &wildCard)
{
    // An empty pattern matches everything; other patterns go to fnmatch with no flags, so a
    // leading dot is matched like any other character.
    if (wildCard.empty() || wildCard == "*.*")
        return true;
    return fnmatch(wildCard.c_str(), name.c_str(), 0) == 0;
}

std::string trimmed(const char *text)
{
    std::string s(text);
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // Only spaces are trimmed; tabs and other blanks stay.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

// ---- TFileCollection

int TFileCollection::compare(void *key1, void *key2)
{
    auto *a = static_cast<TSearchRec *>(key1);
    auto *b = static_cast<TSearchRec *>(key2);
    // The order is files first, then directories, each in byte order, with '..' last of all; equal
    // names compare equal whatever their kind.
    if (a->name == b->name)
        return 0;
    if (a->name == "..")
        return 1;
    if (b->name == "..")
        return -1;
    if (a->isDirectory != b->isDirectory)
        return a->isDirectory ? 1 : -1;
    return std::strcmp(a->name.c_str(), b->name.c_str());
}

void TFileCollection::freeItem(void *item) { delete static_cast<TSearchRec *>(item); }

void TFileCollection::writeItem(void *item, opstream &os)
{
    auto *rec = static_cast<TSearchRec *>(item);
    // The 64-bit size is written as two 32-bit longs, low half first, and the time is cut to 32
    // bits.
    os.writeString(rec->name.c_str());
    os.writeByte(rec->isDirectory ? 1 : 0);
    os.writeLong(uint32_t(uint64_t(rec->size)));
    os.writeLong(uint32_t(uint64_t(rec->size) >> 32));
    os.writeLong(uint32_t(rec->time));
}

void *TFileCollection::readItem(ipstream &is)
{
    auto *rec = new TSearchRec;
    std::unique_ptr<char[]> name(is.readString());
    // A null string reads back as an empty name.
    rec->name = name ? name.get() : "";
    rec->isDirectory = is.readByte() != 0;
    uint64_t low = is.readLong();
    uint64_t high = is.readLong();
    // The two halves are rejoined in the order writeItem wrote them.
    rec->size = int64_t(low | (high << 32));
    rec->time = time_t(is.readLong());
    return rec;
}

// ---- TFileInputLine

TFileInputLine::TFileInputLine(const TRect &bounds, int aMaxLen)
    : TInputLine(bounds, aMaxLen), recordSize(size_t(std::max(aMaxLen, 1)))
{
    // Broadcasts must be let in so that cmFileFocused from the list reaches this line.
    eventMask |= evBroadcast;
    setRoomGrows(true);
}

bool TFileInputLine::showText(const std::string &text)
{
    // A text longer than maxLen is refused and leaves data unchanged.
    if (text.size() > size_t(maxLen))
        return false;
    std::strcpy(data, text.c_str());
    // The cursor, the scroll position and the selection all go back to the start.
    curPos = firstPos = selStart = selEnd = 0;
    return true;
}

void TFileInputLine::handleEvent(TEvent &event)
{
    TInputLine::handleEvent(event);
    // The list is followed only while this line is not selected, so it does not overwrite what the
    // user is typing.
    if (event.what != evBroadcast || event.message.command != cmFileFocused || (state & sfSelected))
        return;
    auto *rec = static_cast<TSearchRec *>(event.message.infoPtr);
    std::string text = rec->name;
    // A directory shows as 'name/' plus the wild card, so accepting it moves into that directory
    // with the same filter.
    if (rec->isDirectory) {
        auto *dialog = dynamic_cast<TFileDialog *>(owner);
        text += "/";
        if (dialog)
            text += dialog->wildCard;
    }
    if (showText(text))
        drawView();
}

void TFileInputLine::getData(void *rec)
{
    auto *record = static_cast<char *>(rec);
    size_t length = std::strlen(data);
    // A name that would not fit with its terminator is written as all zeros.
    if (length >= recordSize)
        length = 0;
    std::memcpy(record, data, length);
    // The rest of the record is zero-filled up to recordSize bytes.
    std::memset(record + length, 0, recordSize - length);
}

void TFileInputLine::setData(void *rec)
{
    // At most recordSize - 1 bytes are read, so a record with no terminator is still bounded.
    showText(std::string(static_cast<const char *>(rec), strnlen(static_cast<const char *>(rec), recordSize - 1)));
    selectAll(true);
}

// ---- TFileList

TFileList::TFileList(const TRect &bounds, TScrollBar *aScrollBar) : TSortedListBox(bounds, 2, aScrollBar) {}

void TFileList::shutDown()
{
    // The list owns its collection, so it is destroyed here and the pointer nulled so nothing
    // later reaches it.
    TObject::destroy(items);
    items = nullptr;
    TSortedListBox::shutDown();
}

void TFileList::focusItem(int item)
{
    TSortedListBox::focusItem(item);
    // Broadcast to the owner so the input line and the info pane show the entry; an out-of-range
    // item sends nothing.
    if (list() && item >= 0 && item < list()->getCount())
        message(owner, evBroadcast, cmFileFocused, list()->at(item));
}

void TFileList::selectItem(int item)
{
    // Choosing an entry only broadcasts; the dialog turns that broadcast into cmOK.
    if (list() && item >= 0 && item < list()->getCount())
        message(owner, evBroadcast, cmFileDoubleClicked, list()->at(item));
}

void TFileList::getText(char *dest, int item, int maxLen)
{
    *dest = '\0';
    if (list() == nullptr || item < 0 || item >= list()->getCount())
        return;
    TSearchRec *rec = list()->at(item);
    // Directories show with a trailing '/'.
    std::string text = rec->isDirectory ? rec->name + "/" : rec->name;
    std::strncpy(dest, text.c_str(), size_t(maxLen));
    dest[maxLen] = '\0';
}

void *TFileList::getKey(const char *s)
{
    // Files come first in the list: the typed text searches them, and the
    // directories when no file begins with it.
    searchKey.name = s;
    // Searched as a file first; compare puts files before directories, so the search lands among
    // the files.
    searchKey.isDirectory = false;
    ccIndex index = 0;
    if (list() == nullptr)
        return &searchKey;
    list()->search(&searchKey, index);
    // If the entry found is a file that starts with the typed text, the key stays a file key;
    // otherwise it becomes a directory key and the search lands among the directories.
    if (index < range) {
        const TSearchRec *rec = list()->at(index);
        if (!rec->isDirectory && rec->name.compare(0, searchKey.name.size(), searchKey.name) == 0)
            return &searchKey;
    }
    searchKey.isDirectory = true;
    return &searchKey;
}

bool TFileList::readDirectory(const std::string &dir, const std::string &wildCard)
{
    auto *entries = new TFileCollection(16, 16);
    DIR *handle = opendir(dir.c_str());
    if (handle) {
        while (dirent *entry = readdir(handle)) {
            std::string name = entry->d_name;
            // '..' is kept everywhere except at the root.
            if (name == "." || (name == ".." && dir == "/"))
                continue;
            struct stat st;
            // Entries that stat cannot read are left out; stat follows links, so a link to a
            // directory is listed as a directory.
            if (stat((dir + name).c_str(), &st) != 0)
                continue;
            bool directory = S_ISDIR(st.st_mode);
            // Directories are listed whatever the wild card says, so the user can still move
            // between them.
            if (!directory && !matches(name, wildCard))
                continue;
            entries->insert(new TSearchRec{name, directory, int64_t(st.st_size), st.st_mtime});
        }
        closedir(handle);
    }
    // The list takes the collection even when opendir failed, so a bad directory shows as empty.
    newList(entries);
    if (range == 0) {
        // An empty list still sends a record with an empty name so the other views clear; it is
        // static so the pointer outlives the broadcast.
        static TSearchRec noFile;
        message(owner, evBroadcast, cmFileFocused, &noFile);
    }
    return handle != nullptr;
}

// ---- TFileInfoPane

TFileInfoPane::TFileInfoPane(const TRect &bounds) : TView(bounds) { eventMask |= evBroadcast; }

void TFileInfoPane::draw()
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The first row shows the directory and wild card, the second the focused entry's name, size
    // or 'Directory', and time, and the remaining rows are blank.
    ushort color = getColor(1);
    TDrawBuffer b;
    std::string path;
    if (auto *dialog = dynamic_cast<TFileDialog *>(owner))
        path = dialog->directory + dialog->wildCard;
    b.moveChar(0, ' ', color, ushort(size.x));
    // A path wider than the pane less two is cut from the front behind '...', starting at a UTF-8
    // boundary; for a width of 40 it keeps about the last 35 bytes.
    if (int(path.size()) > size.x - 2)
        path = "..." + path.substr(utf8BoundaryAfter(path, path.size() - size_t(std::max(size.x - 5, 0))));
    b.moveStr(1, path.c_str(), color);
    writeLine(0, 0, size.x, 1, b);

    b.moveChar(0, ' ', color, ushort(size.x));
    // noFile has an empty name, so an empty directory leaves this row blank.
    if (!fileBlock.name.empty()) {
        std::string name = fileBlock.isDirectory ? fileBlock.name + "/" : fileBlock.name;
        b.moveStr(1, name.c_str(), color);
        char text[64];
        if (fileBlock.isDirectory)
            std::snprintf(text, sizeof text, "%s", _("Directory"));
        else
            std::snprintf(text, sizeof text, "%lld", (long long)fileBlock.size);
        // The columns follow the pane width but never fall left of columns 15 and 27.
        b.moveStr(ushort(std::max(size.x - 38, 15)), text, color);
        struct tm when;
        localtime_r(&fileBlock.time, &when);
        // Times use a 12-hour clock: hour 0 shows as 12a and hour 13 as 1p.
        std::snprintf(text, sizeof text, "%s %2d, %4d  %2d:%02d%c", months[when.tm_mon], when.tm_mday,
                      when.tm_year + 1900, (when.tm_hour + 11) % 12 + 1, when.tm_min, when.tm_hour < 12 ? 'a' : 'p');
        b.moveStr(ushort(std::max(size.x - 22, 27)), text, color);
    }
    writeLine(0, 1, size.x, 1, b);
    b.moveChar(0, ' ', color, ushort(size.x));
    writeLine(0, 2, size.x, size.y - 2, b);
}

TPalette &TFileInfoPane::getPalette() const
{
    static TPalette palette("\x1E", 1);
    return palette;
}

void TFileInfoPane::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused) {
        // A copy is kept, so the pane does not depend on the list's record after the broadcast.
        fileBlock = *static_cast<TSearchRec *>(event.message.infoPtr);
        drawView();
    }
}

// ---- TFileDialog

TFileDialog::TFileDialog(const char *aWildCard, const char *aTitle, const char *inputName, ushort aOptions,
                         ushort histId)
    : TWindowInit(&TFileDialog::initFrame), TDialog(TRect(15, 1, 64, 20), aTitle),
      wildCard(aWildCard ? aWildCard : "*"), directory(fullPath(currentDirectory() + "/", "/"))
{
    // The fixed bounds above are centred in the owner.
    options |= ofCentered;

    // The line holds up to fdMaxPath bytes and starts out showing the wild card.
    fileName = new TFileInputLine(TRect(3, 3, 31, 4), fdMaxPath);
    fileName->showText(wildCard);
    insert(fileName);
    insert(new TLabel(TRect(2, 2, 3 + cstrlen(inputName), 3), inputName, fileName));
    insert(new THistory(TRect(31, 3, 34, 4), fileName, histId));
    auto *bar = new TScrollBar(TRect(3, 14, 34, 15));
    insert(bar);
    fileList = new TFileList(TRect(3, 6, 34, 14), bar);
    insert(fileList);
    insert(new TLabel(TRect(2, 5, 8, 6), _("~F~iles"), fileList));

    struct ButtonSpec {
        ushort option;
        const char *title;
        ushort command;
    };
    // fdOpenButton and fdOKButton both send cmFileOpen.
    const ButtonSpec specs[] = {
        {fdOpenButton, "~O~pen", cmFileOpen},      {fdOKButton, "O~K~", cmFileOpen},
        {fdReplaceButton, "~R~eplace", cmFileReplace}, {fdClearButton, "~C~lear", cmFileClear},
    };
    // The first button inserted is the default one; the rest are normal, and each sits 3 rows
    // below the one before.
    uchar flags = bfDefault;
    TRect r(35, 3, 46, 5);
    for (const ButtonSpec &spec : specs) {
        if (aOptions & spec.option) {
            insert(new TButton(r, _(spec.title), spec.command, flags));
            flags = bfNormal;
            r.move(0, 3);
        }
    }
    // Cancel always follows the chosen buttons, and Help, when asked for, goes below it.
    insert(new TButton(r, _("Cancel"), cmCancel, bfNormal));
    r.move(0, 3);
    if (aOptions & fdHelpButton)
        insert(new TButton(r, _("Help"), cmHelp, bfNormal));

    insert(new TFileInfoPane(TRect(1, 16, 48, 18)));
    selectNext(false);
    // With fdNoLoadDir the list stays empty until readDirectory is called.
    if (!(aOptions & fdNoLoadDir))
        readDirectory();
}

void TFileDialog::shutDown()
{
    // The pointers are cleared before the group shuts down; getFileName and longerThanAPath treat
    // a null fileName as empty text.
    fileName = nullptr;
    fileList = nullptr;
    TDialog::shutDown();
}

void TFileDialog::readDirectory()
{
    // The list is replaced even when reading fails; only the message box tells the user.
    if (!fileList->readDirectory(directory, wildCard))
        messageBox(_("Invalid drive or directory"), mfError | mfOKButton);
}

bool TFileDialog::longerThanAPath(const std::string &resolved) const
{
    // The name as typed, joined to the directory, is what a caller may pass on unresolved.
    std::string typed = fileName ? fileName->data : "";
    // An absolute typed name is counted on its own; a relative one is counted with the directory
    // in front of it.
    size_t joined = !typed.empty() && typed[0] == '/' ? typed.size() : directory.size() + typed.size();
    // A name is refused when either its typed form or its resolved form exceeds fdMaxPath - 1
    // bytes; for example, 'a/../b' is measured both ways.
    return std::max(joined, resolved.size()) > size_t(fdMaxPath - 1);
}

std::string TFileDialog::getFileName()
{
    std::string text = fileName ? trimmed(fileName->data) : std::string();
    // An empty line stands for the wild card, so confirming it applies the filter again.
    if (text.empty())
        text = wildCard;
    return fullPath(text, directory);
}

void TFileDialog::getData(void *rec)
{
    std::string name = getFileName();
    // A path that would not fit in an fdMaxPath record is returned as an empty string.
    if (name.size() >= size_t(fdMaxPath))
        name.clear();
    std::memcpy(rec, name.c_str(), name.size() + 1);
}

void TFileDialog::setData(void *rec)
{
    TDialog::setData(rec);
    // A wild name from the caller is applied at once: valid with cmFileInit moves to its directory
    // and filter without focusing the list, and then the input line is selected.
    if (*static_cast<char *>(rec) && isWild(static_cast<char *>(rec))) {
        valid(cmFileInit);
        fileName->select();
    }
}

void TFileDialog::handleEvent(TEvent &event)
{
    TDialog::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmFileOpen:
        case cmFileReplace:
        case cmFileClear:
            // These commands end the run with the command itself as the result.
            endModal(event.message.command);
            clearEvent(event);
            break;
        default:
            break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        // A double click is reposted as cmOK, so it is handled like pressing OK.
        event.what = evCommand;
        event.message.command = cmOK;
        event.message.infoPtr = nullptr;
        putEvent(event);
        clearEvent(event);
    }
}

void TFileDialog::changeDirectory(const std::string &dir, const std::string &pattern, bool selectList)
{
    // dir is resolved against the current directory and stored with a trailing '/', because
    // readDirectory joins names straight onto it.
    std::string path = fullPath(dir, directory);
    directory = path.back() == '/' ? path : path + "/";
    wildCard = pattern;
    // Moving the focus to the list is skipped for cmFileInit.
    if (selectList)
        fileList->select();
    readDirectory();
}

bool TFileDialog::valid(ushort command)
{
    // cmValid is accepted outright.
    if (command == cmValid)
        return true;
    if (!TDialog::valid(command))
        return false;
    // Cancel and Clear need no valid name.
    if (command == cmCancel || command == cmFileClear)
        return true;
    std::string name = getFileName();
    if (longerThanAPath(name)) {
        messageBox(mfError | mfOKButton, _("The path is longer than %d bytes."), fdMaxPath - 1);
        return false;
    }
    std::string dir, base;
    splitPath(name, dir, base);
    if (isWild(base)) {
        changeDirectory(dir, base, command != cmFileInit);
        return false;
    }
    // A directory name moves into that directory with the current filter.
    if (IsDirectory(name)) {
        changeDirectory(name, wildCard, command != cmFileInit);
        return false;
    }
    // Otherwise the name is accepted when its directory exists; the file itself need not exist.
    if (!base.empty() && IsDirectory(dir))
        return true;
    messageBox(_("Invalid file name."), mfError | mfOKButton);
    return false;
}

// ----- streaming -----

const char *const TFileInputLine::name = "TFileInputLine";
const char *const TFileList::name = "TFileList";
const char *const TFileInfoPane::name = "TFileInfoPane";
const char *const TFileDialog::name = "TFileDialog";

TStreamable *TFileInputLine::build() { return new TFileInputLine(streamableInit); }
TStreamable *TFileList::build() { return new TFileList(streamableInit); }
TStreamable *TFileInfoPane::build() { return new TFileInfoPane(streamableInit); }
TStreamable *TFileDialog::build() { return new TFileDialog(streamableInit); }

TFileInputLine::TFileInputLine(StreamableInit) : TInputLine(streamableInit) { setRoomGrows(true); }
TFileList::TFileList(StreamableInit) : TSortedListBox(streamableInit) {}
TFileInfoPane::TFileInfoPane(StreamableInit) : TView(streamableInit) {}
TFileDialog::TFileDialog(StreamableInit) : TWindowInit(nullptr), TDialog(streamableInit) {}

void TFileDialog::write(opstream &os)
{
    TDialog::write(os);
    // Written after the dialog's own data and read back in the same order.
    os << wildCard << directory;
    putSubViewPtr(os, fileName);
    putSubViewPtr(os, fileList);
}

// The entries are read again from the directory; the name typed stays as written.
void *TFileDialog::read(ipstream &is)
{
    TDialog::read(is);
    is >> wildCard >> directory;
    // Empty values fall back to '*' and the root.
    if (wildCard.empty())
        wildCard = "*";
    if (directory.empty())
        directory = "/";
    getSubViewPtr(is, fileName);
    getSubViewPtr(is, fileList);
    // Only after a clean read, since the entries are never streamed and must be read from disk
    // again.
    if (fileList && !is.fail()) {
        // readDirectory's focus broadcast can overwrite the input line, so the typed text is saved
        // first and put back afterwards.
        std::string typed = fileName ? fileName->data : "";
        fileList->readDirectory(directory, wildCard);
        if (fileName)
            std::strcpy(fileName->data, typed.c_str());
    }
    return this;
}
