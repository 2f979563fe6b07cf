/*
 * Shared test helpers: paths fixed by build-time macros, and a temporary directory removed with
 * its contents when destroyed. They also include a shell runner that returns the command's output
 * and exit status, a one-entry message catalogue compiled by msgfmt, and C source text with a
 * threaded and a forking function.
 */
#include "tests/harness/fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>

namespace pelix::test {

std::string fixturePath(const std::string &name) { return std::string(PELIX_FIXTURE_DIR) + "/" + name; }
std::string buildDir() { return PELIX_BUILD_DIR; }
std::string sourceDir() { return PELIX_SOURCE_DIR; }

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills in the XXXXXX in place, so
    // `pattern` ends up holding the path made.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pelix-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string &name, const std::string &contents) const
{
    std::filesystem::path file = std::filesystem::path(path_) / name;
    // Names that contain directories, such as "xx/LC_MESSAGES/.keep", get those directories made
    // first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << contents;
    return file.string();
}

std::string runCommand(const std::string &command, int *status)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    int raw = pclose(pipe);
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

bool writeTestCatalogue(const TempDir &dir, const std::string &localeDir, const std::string &msgid,
                        const std::string &msgstr)
{
    // An empty localeDir puts the catalogue directly in the temporary directory.
    const std::string base = localeDir.empty() ? std::string() : localeDir + "/";
    // msgid and msgstr go between the quotes as given, so any quote or backslash in them must
    // already be escaped.
    std::string po = dir.write(base + "kelvo.po", "msgid \"\"\n"
                                                  "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                                  "msgid \"" + msgid + "\"\n"
                                                  "msgstr \"" + msgstr + "\"\n");
    // The empty file makes the xx/LC_MESSAGES directory exist before msgfmt writes the .mo file
    // into it.
    dir.write(base + "xx/LC_MESSAGES/.keep", "");
    int status = -1;
    runCommand("msgfmt -o " + dir.path() + "/" + base + "xx/LC_MESSAGES/kelvo.mo " + po, &status);
    return status == 0;
}

// When compiled and called, threaded() returns 42 through the thread's return value, and forked()
// returns 7 once the child has been reaped.
const char *const threadingAndForkingFunctions =
    "#include <pthread.h>\n"
    "#include <sys/wait.h>\n"
    "#include <unistd.h>\n"
    "static void *echo(void *v) { return v; }\n"
    "int threaded(void)\n"
    "{\n"
    "    pthread_t t; void *r;\n"
    "    pthread_create(&t, 0, echo, (void *)42);\n"
    "    pthread_join(t, &r);\n"
    "    return (int)(long)r;\n"
    "}\n"
    "int forked(void)\n"
    "{\n"
    "    pid_t p = fork();\n"
    "    if (p == 0) _exit(0);\n"
    "    waitpid(p, 0, 0);\n"
    "    return 7;\n"
    "}\n";

} // namespace pelix::test
