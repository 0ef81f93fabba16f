/*
 * Captures the canvas's local pose on waking and, in camera mode, replays it relative to the main
 * camera on each update. Start picks the camera and registers for updates only in camera mode, so
 * switching a world-space canvas to camera mode later does not make it follow. The element lists
 * are a snapshot, refreshed only by UpdateComponentList.
 */
#include "uikit/canvas/ZenthoCanvas.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "framework/update/UpdateMgr.h"
#include "framework/util/Ease.h"
#include "uikit/canvas/WorldRect.h"
#include "uikit/elements/ZenthoGraph.h"
#include "uikit/elements/ZenthoImage.h"
#include "uikit/elements/ZenthoText.h"

namespace zb {

Ref<ZenthoCanvas> FindCanvas(SceneObject& from)
{
    return from.GetComponentInParent<ZenthoCanvas>();
}

void ZenthoCanvas::UpdateComponentList()
{
    _images = Owner().GetComponentsInChildren<ZenthoImage>();
    _texts = Owner().GetComponentsInChildren<ZenthoText>();
    _graphs = Owner().GetComponentsInChildren<ZenthoGraph>();
}

void ZenthoCanvas::Awake()
{
    _root = GetComponent<WorldRect>();
    _cameraOffset = transform().LocalPosition();
    _up = transform().Up();
    _forward = transform().Forward();
}

void ZenthoCanvas::Start()
{
    if (Ref<Camera> camera = Camera::Main())
        _cameraTransform = camera->OwnerRef();
    if (_mode != Mode::CameraSpace)
        return;
    UpdateMgr::Register(*this, 0, 0);
    _registered = true;
    // Smoothing 0 leaves no remaining distance, so the canvas starts in place instead of gliding
    // in.
    UpdatePosition(0);
}

void ZenthoCanvas::OnDestroy()
{
    if (_registered)
        UpdateMgr::Unregister(this);
    // The flag keeps unregistering paired with the registration in Start, which world-space
    // canvases skip.
    _registered = false;
}

float ZenthoCanvas::CustomUpdate()
{
    if (_mode != Mode::CameraSpace)
        return 3;
    UpdatePosition(_cameraModeSmoothing);
    return 0;
}

void ZenthoCanvas::UpdatePosition(float smoothing)
{
    // Without a camera to follow the tree stays where it is.
    SceneObject* camera = _cameraTransform.Get();
    if (!camera)
        return;
    const Transform& cam = camera->transform();
    Transform& t = transform();
    // The offset is a point, so it takes the camera's position too; forward and up below are
    // directions and take only its orientation.
    const Vec3 target = cam.TransformPoint(_cameraOffset);
    t.SetPosition(Ease::EaseToward(t.Position(), target, smoothing, 1));
    const Quat rotation = LookRotation(cam.TransformDirection(_forward), cam.TransformDirection(_up));
    t.SetRotation(Ease::EaseToward(t.Rotation(), rotation, smoothing, 1));
}

} // namespace zb
