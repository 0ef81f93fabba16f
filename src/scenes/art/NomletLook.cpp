/*
 * Loads the table of looks from JSON on first use and keeps it for the rest of the program.
 * LookForLevel triggers LoadTable, which hands the rows in file order to ParseRow; that collects
 * the row's colour roles first and then resolves the roles its parts and features name, so later
 * code sees plain colours. A row carries no level number: its place in the file decides it. Errors
 * of the JSON library are rethrown as AssetError.
 */
#include "scenes/art/NomletLook.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"

namespace zb::art {
namespace {

using Json = nlohmann::json;

// Takes exactly six digits after the #, with no alpha: "#FFC533" becomes 0xFFC533.
Color ParseColor(const std::string& hex)
{
    if (hex.size() != 7 || hex[0] != '#')
        throw AssetError("art/nomlets.json: bad colour " + hex);
    return Color::Hex(uint32_t(std::stoul(hex.substr(1), nullptr, 16)));
}

// A missing key arrives here as a null value and gives the fallback, as does anything else that is
// not an array; an array of the wrong length throws.
Vec3 ParseVec3(const Json& j, Vec3 fallback)
{
    if (!j.is_array())
        return fallback;
    if (j.size() != 3)
        throw AssetError("art/nomlets.json: a vector needs three numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

using Palette = std::map<std::string, Color, std::less<>>;

Color Role(const Palette& palette, const std::string& role)
{
    auto it = palette.find(role);
    if (it == palette.end())
        throw AssetError("art/nomlets.json: unknown colour role " + role);
    return it->second;
}

NomletPart ParsePart(const Json& j, const Palette& palette)
{
    NomletPart part;
    part.shape = j.at("shape").get<std::string>();
    part.size = j.at("size").get<std::vector<float>>();
    part.at = ParseVec3(j.value("at", Json()), Vec3(0));
    part.rot = ParseVec3(j.value("rot", Json()), Vec3(0));
    part.scale = ParseVec3(j.value("scale", Json()), Vec3(1));
    part.radius = j.value("radius", 0.4f);
    part.segments = j.value("segments", 0);
    part.color = Role(palette, j.at("color").get<std::string>());
    return part;
}

NomletFeature ParseFeature(const Json& j, const Palette& palette)
{
    NomletFeature feature;
    feature.kind = j.at("kind").get<std::string>();
    // Either one role or a list of roles; a single one becomes a list of one, so colors[0] can be
    // read the same way.
    const Json& colors = j.at("color");
    if (colors.is_array())
        for (const Json& c : colors)
            feature.colors.push_back(Role(palette, c.get<std::string>()));
    else
        feature.colors.push_back(Role(palette, colors.get<std::string>()));
    feature.shape = j.value("shape", std::string("ball"));
    feature.count = j.value("count", 0);
    feature.size = j.value("size", 0.1f);
    feature.radius = j.value("radius", 0.0f);
    feature.height = j.value("height", 0.0f);
    return feature;
}

NomletLook ParseRow(const Json& j, int level)
{
    NomletLook look;
    look.level = level;
    look.name = j.at("name").get<std::string>();
    Palette palette;
    for (const auto& [role, hex] : j.at("colors").items())
        palette[role] = ParseColor(hex.get<std::string>());
    look.body = Role(palette, "a");
    look.accent = Role(palette, "b");
    look.kart = ParseColor(j.at("kart").get<std::string>());
    look.trim = ParseColor(j.at("trim").get<std::string>());
    for (const Json& part : j.at("parts"))
        look.parts.push_back(ParsePart(part, palette));
    for (const Json& feature : j.at("features"))
        look.features.push_back(ParseFeature(feature, palette));
    look.extras = j.at("extras").get<std::vector<std::string>>();
    return look;
}

std::vector<NomletLook> LoadTable()
{
    std::vector<NomletLook> looks;
    try {
        const Json table = Json::parse(Assets::ReadText("art/nomlets.json"));
        // The level is the number of rows read so far plus one, so moving a row in the file
        // changes its level.
        for (const Json& row : table.at("rows"))
            looks.push_back(ParseRow(row, int(looks.size()) + 1));
    } catch (const Json::exception& e) {
        throw AssetError(std::string("art/nomlets.json: ") + e.what());
    }
    // LookForLevel relies on this count: once its range check passes, the index is inside the
    // table.
    if (looks.size() != size_t(kNomletLevels))
        throw AssetError("art/nomlets.json: needs one row for each of the 30 levels");
    return looks;
}

} // namespace

bool NomletLook::Has(std::string_view extra) const
{
    return std::find(extras.begin(), extras.end(), extra) != extras.end();
}

float NomletLook::Scale() const
{
    // There are 29 steps between the ends: level 15 gives 0.86 + 0.14 * 14 / 29, about 0.93.
    return 0.86f + 0.14f * float(level - 1) / float(kNomletLevels - 1);
}

const NomletLook& LookForLevel(int level)
{
    // If loading throws, the static stays unset and the next call tries again.
    static const std::vector<NomletLook> looks = LoadTable();
    if (level < 1 || level > kNomletLevels)
        throw std::out_of_range("no runner of level " + std::to_string(level));
    return looks[size_t(level - 1)];
}

std::string LevelName(int level)
{
    return level < 1 || level > kNomletLevels ? std::string() : LookForLevel(level).name;
}

} // namespace zb::art
