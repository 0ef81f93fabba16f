/*
 * Finds the asset root on first use, keeps it, and reads or lists files below it. Both go through
 * Root(), so a new SetRoot counts from the next call.
 */
#include "platform/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace zb::Assets {
namespace {

std::filesystem::path g_root;

std::filesystem::path Search()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /g/build/debug/zb this tries /g/build/debug/assets, then /g/assets.
        for (const auto& candidate :
             {exe.parent_path() / "assets", exe.parent_path().parent_path().parent_path() / "assets"})
            if (std::filesystem::is_directory(candidate, ec))
                return candidate;
    }
    // Returned without a check that it exists; a missing folder surfaces as AssetError on first
    // use.
    return ZB_SOURCE_ASSETS;
}

} // namespace

void SetRoot(std::filesystem::path root)
{
    g_root = std::move(root);
}

std::filesystem::path Root()
{
    if (g_root.empty())
        g_root = Search();
    return g_root;
}

std::string ReadText(const std::string& relative)
{
    const std::filesystem::path path = Root() / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError("missing asset " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it reads as an empty string.
    if (in.bad())
        throw AssetError("cannot read asset " + path.string());
    return text.str();
}

std::vector<std::string> List(const std::string& relative, const std::string& extension)
{
    const std::filesystem::path folder = Root() / relative;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        throw AssetError("missing asset folder " + folder.string());
    std::vector<std::string> names;
    // The extension is compared with its dot: ".txt" matches, "txt" does not.
    for (const auto& entry : entries)
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back((std::filesystem::path(relative) / entry.path().filename()).generic_string());
    // Directory order is unspecified; sorting makes it repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zb::Assets
