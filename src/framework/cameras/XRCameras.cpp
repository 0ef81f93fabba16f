/*
 * Builds the camera list from RenderRegistry on demand, filters it by the owner's name and drops
 * it when the active scene reports a load. An optional without a value means not built yet, which
 * differs from a built list with no cameras. References to listed entries end when the list is
 * cleared or rebuilt.
 */
#include "framework/cameras/XRCameras.h"

#include <string>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace zb {

XRCameraCache::XRCameraCache(Camera* camera)
{
    if (!camera)
        return;
    _camera = RefOf(*camera);
    _transform = &camera->transform();
    _parent = _transform->Parent();
}

bool XRCameras::IsXRCamera(const Camera& camera)
{
    const std::string& name = camera.Owner().Name();
    return name != "BottomEye" && name != "LeftEye" && name != "RightEye" && name != "singleCamera";
}

void XRCameras::Initialize()
{
    _cameras.emplace();
    for (Camera* camera : RenderRegistry::Cameras())
        if (camera && IsXRCamera(*camera))
            _cameras->emplace_back(camera);
}

const std::vector<XRCameras::CameraCache>& XRCameras::Cameras()
{
    if (!_cameras)
        Initialize();
    return *_cameras;
}

const XRCameras::CameraCache& XRCameras::MainCamera()
{
    // Unlike Cameras(), this also rebuilds a list that came out empty, so a camera made after an
    // early query can still be found.
    if (!_cameras || _cameras->empty())
        Initialize();
    return _cameras->empty() ? _nullCamera : _cameras->front();
}

void XRCameras::RegisterCallbacks()
{
    // A non-zero token means the handler is connected, so repeated calls do not connect it twice.
    if (_sceneLoaded || !Scene::HasActive())
        return;
    _sceneLoaded = Scene::Active().loaded.Connect([](int) { ClearCache(); });
}

void XRCameras::UnregisterCallbacks()
{
    if (_sceneLoaded && Scene::HasActive())
        Scene::Active().loaded.Disconnect(_sceneLoaded);
    // Reset even without an active scene, so that RegisterCallbacks can connect again later.
    _sceneLoaded = 0;
}

void XRCameras::ClearCache()
{
    _cameras.reset();
}

void XRCameras::EnableSingleCameraStero(bool enable)
{
    _enableSingleCameraStereo = enable;
    if (!_cameras)
        Initialize();
}

} // namespace zb
