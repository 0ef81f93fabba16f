#pragma once
/// Pointer hit testing of the world-space UI kit.
///
/// A panel (ZenthoUIInput) is a flat rect; inside it, receivers (ZenthoUIInputReceiver) are rects
/// of their own, listed in the panel's `_receivers`. A test casts a ray at the nearest panel that it
/// hits (edges included; a tie goes to the panel that woke first) and, inside that panel only, at the
/// receiver with the smallest distance minus click priority (a tie goes to the earlier one). The
/// priority is the receiver's depth below its panel plus a designer's offset, so a deeper receiver
/// wins over a shallower one in the same plane.
///
/// Threads: the main thread copies every panel and receiver into plain records at most once a frame;
/// the test runs as the job "UICollisionCheck" on the Critical queue against that snapshot, which is
/// never changed afterwards, and touches no scene object: it writes only the indices and figures of
/// its own result. The result is completed and delivered on the main thread, exactly once, also when
/// the job was terminated. Panels and receivers are held by weak references, so one destroyed while
/// a test runs is simply none in its result. A synchronous test on the live components serves the
/// single-threaded mode.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/jobs/Job.h"
#include "framework/util/SafeAction.h"
#include "uikit/input/InputTracker.h"

namespace zb {

class WorldRect;
class LineRenderer;
class ZenthoUIInputReceiver;

class ZenthoUICollisionData {
public:
    Mat4 _local2World{1};
    Vec2 _min{0};
    Vec2 _max{0};
    std::vector<ZenthoUICollisionData> _children;
    Ref<Component> _target;
    int _clickPriority = 0;
    bool _enabled = false;
    bool _isUIEvent = false;
};

class ZenthoUIInput : public Component {
public:
    class CollisionResult {
    public:
        /// Completed on the main thread from the indices below.
        Ref<ZenthoUIInput> _uiEvent;
        float _uiEventDistance = 0;
        Ref<ZenthoUIInputReceiver> _receiver;
        Vec3 _hitPosition{0};
        Ray _ray;
        std::function<void(CollisionResult*)> _onFinish;
        std::shared_ptr<const std::vector<ZenthoUICollisionData>> _collisions;
        /// Written by the worker: the panel's place in the snapshot and the receiver's in its panel.
        int _uiEventIndex = -1;
        int _receiverIndex = -1;
        bool _delivered = false;
    };

    Ref<SceneObject> _pointerTemplate;
    std::vector<Ref<ZenthoUIInputReceiver>> _receivers;
    std::vector<ZenthoUICollisionData> _childCollisionData;

    Ref<WorldRect> Root() const { return _root; }
    bool IsMaster() const;

    static void AddUIEvent(ZenthoUIInput* uiEvent);
    static void RemoveUIEvent(ZenthoUIInput* uiEvent);
    static float StaticUpdate();
    /// Takes this frame's snapshot; true when there are no panels.
    static bool UpdateEventCollisionData();
    void GenerateUICollisionData(ZenthoUICollisionData& collision) const;
    /// Starts one test; `onFinish` gets the result on the main thread (null when there are no panels,
    /// then at once). Gives the job, or null.
    static JobPtr CheckCollisionAsync(const Ray& ray, std::function<void(CollisionResult*)> onFinish);
    static void CheckCollisionInBackground(Job& job);
    static void CheckCollisionPostprocess(Job& job);
    static Ref<ZenthoUIInput> GetZenthoUIEvent(const Ray& ray, float& hitDistance);
    Ref<ZenthoUIInputReceiver> GetReceiver(const Ray& ray, Vec3& hitPosition) const;

    static std::vector<ZenthoUIInput*> _instances;
    static std::array<std::shared_ptr<InputTracker>, 3> _trackers;
    /// Trackers let go with the last panel while a test of theirs is in flight, until it is delivered.
    static std::vector<std::shared_ptr<InputTracker>> _retiring;
    static bool _isMultiThreaded;
    static bool _isStaticUpdateRunning;
    static bool _isCollisionDataGeneratedThisFrame;
    static std::shared_ptr<const std::vector<ZenthoUICollisionData>> _eventCollisionData;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<WorldRect> _root;
    bool _listed = false;
};

class ZenthoUIInputReceiver : public Component {
public:
    SafeAction<InputTracker::InputType, InputTracker::InputEvent, Vec3, Vec3> _onEvent;
    int _clickPriorityOffset = 0;

    Ref<WorldRect> Root() const { return _root; }
    int ClickPriority() const { return _clickPriorityOffset + _clickPriority; }
    /// Steps from this object up to the nearest panel: 0 on the same object, -1 with none above.
    int GetDepth() const;
    void OnEvent(InputTracker::InputType inputType, InputTracker::InputEvent eventType, Vec3 currentPosition,
                 Vec3 startPosition);
    void GenerateUICollisionData(ZenthoUICollisionData& collision) const;

protected:
    void Awake() override;

private:
    int _clickPriority = 0;
    Ref<WorldRect> _root;
};

/// A pointer visual: a beam from the ray's origin to the hit point.
class IPelmorUIPointer {
public:
    virtual ~IPelmorUIPointer() = default;
    virtual void SetPosition(Vec3 start, Vec3 end, SceneObject* hitObject) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class ZenthoUIDefaultPointer : public Component, public IPelmorUIPointer {
public:
    Ref<LineRenderer> _line;
    Ref<SceneObject> _reticle;
    float _length = 2;

    void SetPosition(Vec3 start, Vec3 end, SceneObject* hitObject) override;
    void Show() override;
    void Hide() override;
};

/// One ray against one rect: true with the distance and the rect-local point when the ray meets the
/// rect's plane in front of its origin, inside the rect (edges included).
bool RayHitsRect(const Ray& ray, const Mat4& local2World, Vec2 min, Vec2 max, float& distance, Vec3& local);

} // namespace zb
