/*
 * Sets up an orthographic camera that draws one layer around a given point.
 */
#include "scenes/art/StudioCamera.h"

namespace zb {

Ref<Camera> StudioCamera(SceneObject& parent, const std::string& name, Vec3 at, Quat view, float halfHeight, int layer,
                         float depth)
{
    auto cameraObject = SceneObject::Create(name, &parent.transform());
    cameraObject->transform().SetPosition(at + view * Vec3(0, 0, -100));
    cameraObject->transform().SetRotation(view);
    auto camera = cameraObject->AddComponent<Camera>();
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = halfHeight;
    // From 100 units back, planes at 50 and 150 keep what lies within 50 units of `at` along the
    // view.
    camera->nearClip = 50;
    camera->farClip = 150;
    camera->cullingMask = 1u << layer;
    camera->backgroundColor = Color{0, 0, 0, 0};
    camera->depth = depth;
    return camera;
}

} // namespace zb
