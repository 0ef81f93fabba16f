#pragma once
// A headless engine with the framework booted, and helpers to make world-space UI objects.
#include "engine/scene/SceneObject.h"
#include "framework/FrameworkFixture.h"
#include "uikit/canvas/WorldRect.h"

namespace zb::test {

inline Ref<SceneObject> MakeRectObject(const std::string& name, Vec2 size, Transform* parent = nullptr,
                                       Vec2 pivot = Vec2(0.5f))
{
    auto o = SceneObject::Create(name, parent);
    auto rect = o->AddComponent<WorldRect>();
    rect->SetSize(size);
    rect->SetPivot(pivot);
    return o;
}

} // namespace zb::test
