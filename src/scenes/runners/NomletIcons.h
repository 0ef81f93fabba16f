#pragma once
/// The runners' 2D pictures. Every level's model is drawn once into one shared picture sheet by a
/// studio camera far below the table, which switches itself off after its first drawn frame; each
/// picture is a view of one cell of that sheet.
#include <string>

#include "engine/core/Ref.h"

namespace zb {

class NomletUI2D;
class SceneObject;
class TextureView;

/// A NomletUI2D under `parent`, filling it, whose children are the pictures of levels 1 to 30.
Ref<NomletUI2D> BuildNomletIcons(SceneObject& parent);
/// One level's picture under `parent`, filling it.
Ref<TextureView> NomletPicture(SceneObject& parent, const std::string& name, int level);

} // namespace zb
