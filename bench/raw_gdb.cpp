/*
 * Drives gdb over its MI pipes with plain text: each command is written, then output lines are
 * read and dropped until one starts with an expected prefix, and then until the next (gdb) prompt,
 * so each call leaves its reply consumed before the next begins. start must run first, and
 * compileProgram builds the programs it loads.
 */
#include "bench/raw_gdb.h"
#include "tests/harness/fixtures.h"

namespace pelix::bench {

bool RawGdb::start(const std::string &program, bool runToMain)
{
    std::string error;
    if (!process_.start(pelix::gdb::EnginePath(), error))
        return false;
    waitFor("(gdb)");
    send("-gdb-set width 0", "^done");
    send("-file-exec-and-symbols " + program, "^done");
    if (!runToMain)
        return true;
    send("-break-insert main", "^done");
    send("-exec-run", "*stopped");
    return true;
}

void RawGdb::send(const std::string &command, const char *until)
{
    process_.writeLine(command);
    waitFor(until);
    waitFor("(gdb)");
}

void RawGdb::sendAll(const std::vector<std::string> &lines)
{
    std::string batch;
    // Tokens keep rising across calls: with token_ at 3 and two lines, they go out as 4 and 5, and
    // only the result starting 5^ is awaited.
    for (const std::string &line : lines)
        batch += std::to_string(++token_) + line + "\n";
    batch.pop_back();
    process_.writeLine(batch);
    std::string lastResult = std::to_string(token_) + "^";
    waitFor(lastResult.c_str());
    waitFor("(gdb)");
}

void RawGdb::waitFor(const char *start)
{
    for (;;) {
        size_t end;
        while ((end = lines_.find('\n')) != std::string::npos) {
            std::string line = lines_.substr(0, end);
            lines_.erase(0, end + 1);
            if (line.starts_with(start))
                return;
        }
        pelix::gdb::EngineProcess::Input input;
        if (!process_.wait(10000, {}, input) || input.timedOut)
            return;
        lines_ += input.lines;
    }
}

bool compileProgram(const std::string &source, const std::string &program)
{
    int status = 0;
    pelix::test::runCommand("gcc -g -O0 -no-pie -o '" + program + "' '" + source + "'", &status);
    return status == 0;
}

} // namespace pelix::bench
