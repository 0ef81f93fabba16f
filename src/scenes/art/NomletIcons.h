#pragma once
/// Pictures of the thirty runners for screens, rendered from their models into one shared texture.
/// Nothing is drawn until a screen shows a picture: then a small studio away from the table builds
/// the models, draws them all in that frame and takes them down again, and the texture keeps the
/// pictures. Screens show a level's picture through a NomletUI2D.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class NomletUI2D;

namespace art {

/// The layer the studio draws; the main camera leaves it out.
inline constexpr int kIconStudioLayer = 20;

class IconStudio;

struct NomletIconSheet {
    std::shared_ptr<Texture> texture;
    Ref<IconStudio> studio;
    /// The part of the texture that shows `level` (1..30).
    Rect UvOf(int level) const;
    /// The pictures are drawn by the first frame in which `picture` is active in the hierarchy.
    void DrawWhenShown(const Ref<SceneObject>& picture) const;
};

/// Builds the studio in the active scene (once a scene; later calls give the same sheet).
NomletIconSheet BuildNomletIcons();

/// A NomletUI2D filling `parent`, with a picture a level, all hidden until one is spawned; the
/// pictures are drawn by the first frame that shows one.
Ref<NomletUI2D> CreateNomletPictures(SceneObject& parent, const NomletIconSheet& sheet);

} // namespace art
} // namespace zb
