/*
 * Equal strings or equal normalized absolute paths answer at once. Only after that are device and
 * inode compared, which needs both names to stat.
 */
#include "platform/file_identity.h"

#include <filesystem>
#include <sys/stat.h>

std::string NormalPath(const std::string &name)
{
    std::error_code error;
    auto absolute = std::filesystem::absolute(name, error);
    return error ? name : absolute.lexically_normal().string();
}

bool NameOneFile(const std::string &first, const std::string &second)
{
    if (first == second || NormalPath(first) == NormalPath(second))
        return true;
    struct stat one, other;
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}
