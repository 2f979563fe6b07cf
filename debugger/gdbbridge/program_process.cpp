#include "debugger/gdbbridge/program_process.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace pelix::gdb {

namespace {

// The state letter of /proc/PID/task/TID/stat: after the last ')' (the command name
// may hold any character) and one blank.
char threadState(const std::string &statPath)
{
    int fd = open(statPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 'X';
    char text[512];
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return 'X';
    text[got] = '\0';
    const char *nameEnd = std::strrchr(text, ')');
    return nameEnd && nameEnd[1] == ' ' && nameEnd[2] ? nameEnd[2] : 'X';
}

bool executes(char state)
{
    // t: stopped by the tracer; T: stopped; Z, X: ended.
    return !std::strchr("tTZXx", state);
}

} // namespace

bool ProcessExecutes(pid_t pid)
{
    if (pid <= 0)
        return false;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (executes(threadState(tasks + "/" + entry->d_name + "/stat"))) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace pelix::gdb
