#pragma once
/// Templates of scene objects. The engine does not copy objects, so a template is a scene object
/// (usually inactive and kept across loads) that carries the code that builds one instance: a
/// Template component whose builder adds the instance's components and children.
#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"

namespace zb {

class Template : public Component {
public:
    using Builder = std::function<void(SceneObject& instance)>;
    Builder build;
};

/// Makes a template scene object named `name` that builds its instances with `build`.
Ref<SceneObject> MakeTemplate(const std::string& name, Template::Builder build, bool instancesActive = true);

/// A new instance of the template under `parent`, named as the template and active as the template
/// says; null when `original` is gone or is no template.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent = nullptr);

} // namespace zb
