#pragma once
/// Pictures of the thirty runners for screens, rendered from their models into one shared texture:
/// a small studio away from the table draws them in the first frame that is drawn, then switches
/// itself off. Screens show a level's picture through a NomletUI2D.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class NomletUI2D;

namespace art {

/// The layer the studio draws; the main camera leaves it out.
inline constexpr int kIconStudioLayer = 20;

struct NomletIconSheet {
    std::shared_ptr<Texture> texture;
    /// The part of the texture that shows `level` (1..30).
    Rect UvOf(int level) const;
};

/// Builds the studio in the active scene (once a scene; later calls give the same sheet).
NomletIconSheet BuildNomletIcons();

/// A NomletUI2D filling `parent`, with a picture a level, all hidden until one is spawned.
Ref<NomletUI2D> CreateNomletPictures(SceneObject& parent, const NomletIconSheet& sheet);

} // namespace art
} // namespace zb
