/*
 * Returns fixed replies and checks picture names by their text alone; SocialPictureId borrows its
 * character rule from IsImageName.
 */
#include "server/api/Pages.h"

#include <cctype>

namespace zb::server::api {

std::string SharePage()
{
    return "<!DOCTYPE html><title>Zorbenna</title><p>Your friend invites you to Zorbenna: start the game to join "
           "the race!</p>\n";
}

std::string LocationJson()
{
    return R"({"status":"success","countryCode":"","region":"","city":""})";
}

bool IsImageName(const std::string& name)
{
    // The suffix takes 4 characters, so these bounds leave 1 to 64 for the name itself.
    if (name.size() < 5 || name.size() > 68 || name.compare(name.size() - 4, 4, ".svg") != 0)
        return false;
    // Stops before the suffix, whose dot would fail the test.
    for (size_t i = 0; i + 4 < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_' && name[i] != '-')
            return false;
    return true;
}

std::string SocialPictureId(const std::string& key)
{
    static const std::string prefix = "social/", suffix = "/picture";
    if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0 ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    std::string id = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    // The suffix is added only to satisfy IsImageName.
    if (id.size() > 64 || !IsImageName(id + ".svg"))
        return "";
    return id;
}

} // namespace zb::server::api
