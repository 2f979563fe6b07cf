/*
 * Keeps one list of strings per history id in a map held as a function-local static, so it exists
 * from first use on. historyAdd drops any equal earlier entry before putting the string at the
 * front, so each string is in a list once.
 */
#include "tvision/history_list.h"
#include <algorithm>
#include <deque>
#include <map>
#include <string>

namespace {
std::map<ushort, std::deque<std::string>> &lists()
{
    static std::map<ushort, std::deque<std::string>> store;
    return store;
}
} // namespace

void historyAdd(ushort id, const char *str)
{
    if (str == nullptr || *str == '\0')
        return;
    // operator[] creates an empty list the first time an id is added to.
    std::deque<std::string> &list = lists()[id];
    auto old = std::find(list.begin(), list.end(), str);
    if (old != list.end())
        list.erase(old);
    list.emplace_front(str);
}

int historyCount(ushort id)
{
    auto it = lists().find(id);
    return it == lists().end() ? 0 : int(it->second.size());
}

const char *historyStr(ushort id, int index)
{
    auto it = lists().find(id);
    if (it == lists().end() || index < 0 || index >= int(it->second.size()))
        return nullptr;
    return it->second[size_t(index)].c_str();
}

void clearHistory() { lists().clear(); }
