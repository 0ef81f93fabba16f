#pragma once
/// Component: behaviour attached to a scene object. The engine calls the hooks below; each call is
/// guarded, so a hook that throws is logged and the frame goes on.
///
/// Order for one component: Awake (once, when its object is first active), OnEnable, Start (once,
/// before its first FixedUpdate or Update), then per frame FixedUpdate (per physics step), Update,
/// LateUpdate; OnDisable when it or its object stops being active; OnDestroy at the end of the frame
/// in which it (or its object) was destroyed. Components added during a frame start the next frame.
#include <string>

#include "engine/scene/Object.h"

namespace zb {

class SceneObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const;
    Ref<SceneObject> OwnerRef() const;
    Transform& transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return _awake; }

    /// Another component on the same object (defined in SceneObject.h).
    template <class T>
    Ref<T> GetComponent() const;

protected:
    friend class Scene;
    friend class SceneObject;
    friend class PhysicsSystem; ///< calls the trigger hooks

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    /// After this object, or one above it, moved to another parent (awake components only).
    virtual void OnTransformParentChanged() {}
    /// After a direct child was added to or taken from this object (awake components only).
    virtual void OnTransformChildrenChanged() {}

private:
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _enabledCalled = false; ///< OnEnable ran and OnDisable has not yet
    bool _queuedForStart = false;
};

} // namespace zb
