#pragma once
/// The looks of the thirty runners, read once from assets/art/nomlets.json: one row a level, each a
/// snack built from primitive parts with features on its surface, riding a kart that is dressed
/// more grandly at higher levels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zb::art {

inline constexpr int kNomletLevels = 30;

/// One primitive of a body, in the body's space (y = 0 is where it sits on the kart's seat).
struct NomletPart {
    std::string shape; ///< sphere, ellipsoid, dome, box, rbox, cylinder, frustum, cone, torus, capsule
    std::vector<float> size;
    Vec3 at{0}, rot{0}, scale{1};
    float radius = 0.4f; ///< corner radius of an rbox
    int segments = 0;    ///< 0 for the shape's default
    Color color;
};

/// Decoration placed on the body's surface: dots (seeds, sprinkles, chips...), leaf, stem, cherry,
/// cheeks, drips, zigzag, pearls, spikes.
struct NomletFeature {
    std::string kind;
    std::vector<Color> colors;
    std::string shape; ///< of dots: seed, sprinkle, ball, cube, disc, chip
    int count = 0;
    float size = 0.1f;
    float radius = 0, height = 0; ///< of drips: the rim they hang from
};

struct NomletLook {
    int level = 0;
    std::string name;
    Color body, accent; ///< the two tones (colour roles a and b)
    Color kart, trim;
    std::vector<NomletPart> parts;
    std::vector<NomletFeature> features;
    std::vector<std::string> extras; ///< kart dressing: stripe, bumper, spoiler, exhaust, flames, gold, wing, crown

    bool Has(std::string_view extra) const;
    /// Grows from 0.86 at level 1 to 1 at level 30.
    float Scale() const;
};

/// The look of a level in 1..kNomletLevels; throws std::out_of_range outside. Reads the table on
/// first use and throws AssetError when it is missing or malformed.
const NomletLook& LookForLevel(int level);
/// The runner's display name ("Berry"); empty outside 1..kNomletLevels.
std::string LevelName(int level);

} // namespace zb::art
