#pragma once
/// XRCameras: a cached list of the scene's cameras that render to both eyes, and the first of them
/// as the main camera; MainCamera is a facade over it. The engine's cameras draw the whole target,
/// which is both eyes, so every enabled camera counts except the eye rigs' own ("BottomEye",
/// "LeftEye", "RightEye", "singleCamera"). The cache is built by the first query and dropped at
/// each scene load, so a camera made after a query is seen only once the cache is cleared.
#include <optional>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace zb {

/// One listed camera with its transform and that transform's parent as they were when listed.
struct XRCameraCache {
    XRCameraCache() = default;
    explicit XRCameraCache(Camera* camera);
    void SetStereo(bool) {}

    Ref<Camera> _camera;
    Transform* _transform = nullptr;
    Transform* _parent = nullptr;
};

class XRCameras {
public:
    using CameraCache = XRCameraCache;

    static const std::vector<CameraCache>& Cameras();
    /// The first listed camera, or an entry without a camera.
    static const CameraCache& MainCamera();
    static void RegisterCallbacks();
    static void UnregisterCallbacks();
    static void ClearCache();
    static void EnableSingleCameraStero(bool enable);
    static bool IsXRCamera(const Camera& camera);

private:
    static void Initialize();

    static inline std::optional<std::vector<CameraCache>> _cameras;
    static inline CameraCache _nullCamera;
    static inline bool _enableSingleCameraStereo = false;
    static inline SignalToken _sceneLoaded = 0;
};

struct MainCamera {
    static Camera* GetCamera() { return XRCameras::MainCamera()._camera.Get(); }
    static Transform* GetTransform() { return XRCameras::MainCamera()._transform; }
    static Transform* Parent() { return XRCameras::MainCamera()._parent; }
    static void OnReparented() { XRCameras::ClearCache(); }
    static void ClearCache() { XRCameras::ClearCache(); }
};

} // namespace zb
