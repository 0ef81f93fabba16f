#pragma once
/// The pictures that the local server hands out, drawn as SVG at the size the game shows them.
#include <string>

namespace zb::server::pictures {

/// Width and height of a news picture: the inbox shows them 566 x 254 pixels at the most.
inline constexpr int kNewsWidth = 600, kNewsHeight = 270;
/// The side of a profile picture: the friends list shows them 102 pixels across at the most.
inline constexpr int kProfileSide = 128;

/// The picture of a news item by its file name: the welcome and the weekly race have scenes of
/// their own; any other name gets a party scene whose snack and colours follow the name.
std::string NewsPicture(const std::string& name);
/// A friend's round profile picture: the snack that the first word of `name` names (else one that
/// the id picks) before a sunburst in a colour that the id picks.
std::string ProfilePicture(const std::string& id, const std::string& name);

} // namespace zb::server::pictures
