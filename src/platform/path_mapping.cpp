#include "platform/path_mapping.h"

#include <algorithm>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace fenmarch {
namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// The entry of `directory` whose name equals `name` up to letter case; the first in byte
// order when several do, so the choice never depends on the directory's listing order.
std::optional<std::string> FindCaseVariant(const std::string& directory, std::string_view name)
{
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualIgnoringCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::string MapPath(std::string_view path)
{
    std::string written(path);
    std::replace(written.begin(), written.end(), '\\', '/');

    // `mapped` grows component by component; once a component matches nothing, nothing
    // below it can exist, so the rest is kept as written.
    std::string mapped;
    bool parentExists = true;
    std::size_t start = 0;
    while (start <= written.size()) {
        const std::size_t end = std::min(written.find('/', start), written.size());
        const std::string_view component(written.data() + start, end - start);
        std::string name(component);
        const bool special = component.empty() || component == "." || component == "..";
        if (!special && parentExists && !Exists(mapped + name)) {
            if (auto variant = FindCaseVariant(mapped, component))
                name = *variant;
            else
                parentExists = false;
        }
        mapped += name;
        if (end < written.size())
            mapped += '/';
        start = end + 1;
    }
    return mapped;
}

} // namespace fenmarch
