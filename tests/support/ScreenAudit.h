#pragma once
/// ScreenAudit: what a player would call broken in the texts on screen. It reads every visible text
/// widget as the canvases laid it out last and reports, one line a fault:
/// - a raw key: a text that is a key of the localisation tables, or that looks like one
///   (capitals and digits joined by underscores);
/// - a missing glyph: a character that no face of the text's font chain has;
/// - a text larger than its box even at its smallest size;
/// - a text cut by the window's edge;
/// - two texts of one canvas drawn over each other.
/// Texts wholly outside the window or the viewport that clips them, or wholly under an opaque image
/// drawn after them, are not seen and not judged.
#include <string>
#include <vector>

namespace zb {
class Scene;
class LocalizationLib;
} // namespace zb

namespace zb::test {

std::vector<std::string> AuditTexts(const Scene& scene, LocalizationLib& table);

/// HUD pictures drawn over the road of the track that shows ("MainTrack" at home, "CombatTrack" in a
/// battle): a picture under one of the canvases named whose screen rect holds a corner of the road's
/// mesh, one line each. What lies inside the oval (the plates) is not the road.
std::vector<std::string> AuditTrackCover(const Scene& scene, const std::vector<std::string>& hudCanvases);

/// Whether a text has the shape of a localisation key ("GD_BTN_OK", "RW_TITLE_2").
bool LooksLikeKey(const std::string& text);

} // namespace zb::test
