#pragma once
/// The home table: the static art of the play field for a portrait 720 x 1280 screen, with the named
/// anchors to which the game attaches its homes, tracks, drop targets and menus.
///
/// Space: the camera looks along world +z; the table's own +y points at world -z, its +x to the
/// right of the screen and its +z to the top. Everything below is in the table's space unless said
/// otherwise: the track "main" is a stadium centred on the origin, its runners travel anticlockwise
/// on screen and its lap starts (fraction 0) on the chequered line at the bottom. Twelve plates stand
/// in a 3 x 4 grid inside it, home 0 at the top left, reading like a page; the chest, quick buy
/// and bin sit below the track, leaving the top 170 and the bottom 100 points of the screen to the HUD.
/// One runner is about 6.5 units long, some 80 pixels on the 720-pixel-wide screen.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace zb::art {

inline constexpr int kHomeCount = 12;

struct HomeTableArt {
    Ref<Camera> camera; ///< tagged "MainCamera"; perspective, 40 degrees
    Ref<Light> light;
    Ref<SceneObject> table;                         ///< the root, turned so that its +y faces the camera
    Ref<SceneObject> cloth;                         ///< the table top, the surface that dragged runners slide over
    Ref<SceneObject> display;                       ///< what slides out and in when the view changes: homes and tracks
    std::array<Ref<SceneObject>, kHomeCount> homes; ///< anchors on the plates, slot order
    Ref<SceneObject> mainTrack;                     ///< track "main": its mesh (surface, kerbs, start line)
    Ref<SceneObject> trackPoints;                   ///< children: the closed list of the main track's points, in order
    Ref<MeshRenderer> trackRenderer;
    std::shared_ptr<Material> homeTrackMaterial, nightTrackMaterial;
    Ref<SceneObject> trackStart;               ///< the drop pad on the start line (fraction 0)
    Ref<SceneObject> finishLine;               ///< just above the start line, for the lap pops and coin bursts
    Ref<SceneObject> combatTrack;              ///< track "defend", inactive until a battle
    Ref<SceneObject> combatPoints;             ///< children: its points, in order, in the combat track's space
    std::vector<Ref<SceneObject>> breakPoints; ///< marked spots along the combat track
    Ref<SceneObject> menu;                     ///< the chest and quick buy, hidden during battles
    Ref<SceneObject> chest;                    ///< with an Animator of states "lockedIdle" and "openIdle" (the lid)
    Ref<SceneObject> quickBuy;                 ///< the pad's centre, where the quick-buy runner is shown
    Ref<SceneObject> trash;                    ///< the bin
    std::shared_ptr<Material> clothMaterial, woodMaterial;
};

/// Builds the table in the active scene, lit for the day.
HomeTableArt BuildHomeTable();
/// Lights the table for battles at night in plum, or for the day again.
void SetTableNight(HomeTableArt& art, bool night);

} // namespace zb::art
