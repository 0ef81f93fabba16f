#pragma once
/// The few replies that are not game records: the invite page, the location lookup and the
/// pictures' paths.
#include <string>

namespace zb::server::api {

/// The one-line page an invite link opens.
std::string SharePage();
/// The location lookup's answer: the local server knows no location.
std::string LocationJson();
/// True for names made of letters, digits, '_' and '-' with ".svg" at the end.
bool IsImageName(const std::string& name);
/// The social id of a profile picture's path, "social/<id>/picture", or "" when it is not one
/// (ids are letters, digits, '_' and '-', at most 64).
std::string SocialPictureId(const std::string& key);

} // namespace zb::server::api
