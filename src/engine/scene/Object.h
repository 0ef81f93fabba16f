#pragma once
/// Object: the base of everything that lives in a scene (scene objects and components).
/// The scene owns objects through shared pointers; everybody else holds a Ref<T>.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace zb {

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _id; }

    /// True once destruction has taken effect (end of the frame of Destroy).
    bool IsDestroyed() const { return _destroyed; }
    /// True from the call of Destroy until destruction takes effect.
    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class Scene;
    friend class SceneObject;
    friend class Component;

    std::string _name;
    uint64_t _id;
    bool _destroyPending = false;
    bool _destroyed = false;
};

/// A Ref to an object that the scene owns, as its own type.
template <class T>
Ref<T> RefOf(const T& object)
{
    return Ref<T>(std::static_pointer_cast<T>(const_cast<T&>(object).shared_from_this()));
}

/// Destroys the object (with its children and components for a scene object) at the end of this
/// frame, or `delay` seconds of game time later. Destroying a dead Ref does nothing.
void Destroy(const Ref<Object>& object, float delay = 0);

} // namespace zb
