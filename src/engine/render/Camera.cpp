/*
 * Converts between world, camera and screen space, and picks the main camera. The viewport
 * rectangle in target units is the basis of the aspect ratio, the projection and the screen
 * conversions, so they agree for the screen and for textures. Camera space has +z forward.
 * Enabling and disabling keep the registry that Main searches up to date.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace zb {

Ref<Camera> Camera::Main()
{
    Camera* first = nullptr;
    for (Camera* camera : RenderRegistry::Cameras()) {
        if (camera->IsDestroyPending())
            continue;
        // A tagged camera wins at once; the first usable one is only remembered in case no tag
        // turns up.
        if (camera->Owner().Tag() == "MainCamera")
            return RefOf(*camera);
        if (!first)
            first = camera;
    }
    return first ? RefOf(*first) : Ref<Camera>();
}

void Camera::OnEnable()
{
    RenderRegistry::Add(RenderRegistry::Cameras(), this);
}

void Camera::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::Cameras(), this);
}

Vec2 Camera::TargetSize() const
{
    if (targetTexture)
        return {float(targetTexture->Width()), float(targetTexture->Height())};
    return Screen::Size();
}

Rect Camera::PixelRect() const
{
    const Vec2 size = TargetSize();
    // A rect of {0.5, 0, 0.5, 1} on an 800 x 600 target gives x 400, y 0, width 400, height 600.
    return {rect.x * size.x, rect.y * size.y, rect.w * size.x, rect.h * size.y};
}

float Camera::Aspect() const
{
    const Rect r = PixelRect();
    // An empty viewport gets 1, which keeps the division by zero out of the projection.
    return r.h > 0 ? r.w / r.h : 1.0f;
}

Mat4 Camera::ViewMatrix() const
{
    const Transform& t = transform();
    // Undoes the position, then the rotation; the conjugate is the inverse because the rotation is
    // a unit quaternion. The object's scale plays no part.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(Mat4(1), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    if (projection == Projection::Orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        // Left-handed with depth from -1 to 1, matching +z forward and OpenGL's clip range.
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec2 Camera::ToNdc(Vec2 screenPoint) const
{
    const Rect r = PixelRect();
    // With an 800 x 600 viewport at the origin, (600, 300) becomes (0.5, 0).
    return {(screenPoint.x - r.x) / r.w * 2 - 1, (screenPoint.y - r.y) / r.h * 2 - 1};
}

Vec3 Camera::ViewPointAt(Vec2 ndc, float z) const
{
    const float aspect = Aspect();
    if (projection == Projection::Orthographic)
        return {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, z};
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The visible half height grows with distance: at 60 degrees and z = 10 the top edge lies at
    // tan(30°) * 10, about 5.77.
    return {ndc.x * t * aspect * z, ndc.y * t * z, z};
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const
{
    const Vec2 ndc = ToNdc(screenPoint);
    const Transform& t = transform();
    const Vec3 nearPoint = ViewPointAt(ndc, nearClip);
    Vec3 direction(0, 0, 1);
    // Perspective rays fan out from the camera's position, so the near point is also the
    // direction; orthographic rays all run along +z.
    if (projection == Projection::Perspective)
        direction = glm::normalize(nearPoint);
    return {t.Position() + t.Rotation() * nearPoint, t.Rotation() * direction};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 view = Vec3(ViewMatrix() * Vec4(world, 1));
    const Vec4 clip = ProjectionMatrix() * Vec4(view, 1);
    // In perspective w equals the distance in front, so a point level with the camera would divide
    // by zero. Behind the camera w is negative and x and y come out mirrored, so callers should
    // check z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Rect r = PixelRect();
    return {r.x + (clip.x / w + 1) * 0.5f * r.w, r.y + (clip.y / w + 1) * 0.5f * r.h, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const
{
    const Transform& t = transform();
    // Uses z as the distance along the forward axis, as WorldToScreenPoint returns it, so its
    // result can be passed back in.
    const Vec3 view = ViewPointAt(ToNdc({screenPoint.x, screenPoint.y}), screenPoint.z);
    return t.Position() + t.Rotation() * view;
}

} // namespace zb
