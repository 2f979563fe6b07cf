#pragma once
#include <string>

namespace pelix::test {

// Path of a C fixture compiled by pelix_c_fixture(... NAME ...).
std::string fixturePath(const std::string &name);
// The build tree (where the pelix binary lies) and the source tree.
std::string buildDir();
std::string sourceDir();

// A fresh empty directory under $TMPDIR (or /tmp), removed with its contents when
// the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    // Writes a file below the directory and returns its full path.
    std::string write(const std::string &name, const std::string &contents) const;
private:
    std::string path_;
};

// C functions to append to a test program's source (built with -pthread): threaded()
// starts a thread that gives back 42, forked() forks a child and returns 7. A call of
// either makes gdb print its notices of a thread or a fork.
extern const char *const threadingAndForkingFunctions;

// Runs a shell command, returns its standard output; the exit status goes to *status.
std::string runCommand(const std::string &command, int *status = nullptr);

// Compiles a catalogue of the application's domain "kelvo" for the language "xx" that
// translates the one text `msgid` (written as in a .po file) into `msgstr`, below
// <dir>/<localeDir>/xx/LC_MESSAGES/. True when msgfmt made it.
bool writeTestCatalogue(const TempDir &dir, const std::string &localeDir, const std::string &msgid,
                        const std::string &msgstr);

} // namespace pelix::test
