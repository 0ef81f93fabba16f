#pragma once
/// Meshes of the toy karts and the snacks that ride them, built from primitives. A model faces its
/// own -z and stands on y = 0; it is about 6 units long.
#include <memory>

#include "engine/render/Mesh.h"

namespace zb::art {

struct SnackLook {
    Color body;
    Color accent;
    Color kart;
};

/// A round snack with big eyes in a toy kart.
std::shared_ptr<Mesh> SnackInKart(const SnackLook& look);
/// A soft round shadow to lay under a model.
std::shared_ptr<Mesh> BlobShadow(float radius);

} // namespace zb::art
