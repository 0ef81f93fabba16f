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
    if (name.size() < 5 || name.size() > 68 || name.compare(name.size() - 4, 4, ".svg") != 0)
        return false;
    for (size_t i = 0; i + 4 < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_' && name[i] != '-')
            return false;
    return true;
}

std::string ImageSvg(const std::string& name)
{
    static constexpr const char* kColours[] = {"#F2543D", "#3CC49A", "#FFC533", "#4FB4F0", "#6B4A9E"};
    unsigned sum = 0;
    for (unsigned char c : name)
        sum = sum * 31 + c;
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">") +
           "<rect width=\"128\" height=\"128\" rx=\"24\" fill=\"#FFF4DC\"/>" +
           "<circle cx=\"64\" cy=\"64\" r=\"52\" fill=\"" + kColours[sum % 5] +
           "\" stroke=\"#4A2C20\" stroke-width=\"6\"/>" +
           "<circle cx=\"48\" cy=\"56\" r=\"9\" fill=\"#FFFFFF\"/><circle cx=\"80\" cy=\"56\" r=\"9\" "
           "fill=\"#FFFFFF\"/>" +
           "<circle cx=\"50\" cy=\"58\" r=\"4\" fill=\"#4A2C20\"/><circle cx=\"82\" cy=\"58\" r=\"4\" "
           "fill=\"#4A2C20\"/>" +
           "<path d=\"M44 82 Q64 98 84 82\" stroke=\"#4A2C20\" stroke-width=\"6\" fill=\"none\" "
           "stroke-linecap=\"round\"/>" +
           "</svg>";
}

std::string SocialPictureId(const std::string& key)
{
    static const std::string prefix = "social/", suffix = "/picture";
    if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0 ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    std::string id = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    if (id.size() > 64 || !IsImageName(id + ".svg"))
        return "";
    return id;
}

} // namespace zb::server::api
