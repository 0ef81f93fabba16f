#pragma once
/// ObjectPool: one pool of scene objects per template (see Template.h). Spawn hands out an inactive
/// instance again (the last returned first) or makes a new one; ReturnToPool resets the instance's
/// IObjectPoolObject components and deactivates it. Handed-out instances are recorded, so GetPool of
/// an instance gives the pool that handed it out. An object is returned at most once, to its own
/// pool. Main thread only.
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace zb {

/// Implemented by components of pooled objects that reset themselves when returned.
class IObjectPoolObject {
public:
    virtual ~IObjectPoolObject() = default;
    virtual void Clear() = 0;
};

class ObjectPool {
public:
    /// The pool of a template (or of the instance it handed out); the null pool for a missing one.
    static ObjectPool& GetPool(const Ref<SceneObject>& templateObject);
    template <class T>
    static ObjectPool& GetPool(const Ref<T>& component)
    {
        return component ? GetPool(component->OwnerRef()) : _nullPool();
    }
    static bool IsPooled(const Ref<SceneObject>& object);
    template <class T>
    static bool IsPooled(const Ref<T>& component)
    {
        return component && IsPooled(component->OwnerRef());
    }

    void Warmup(int capacity);
    Ref<SceneObject> Spawn();
    /// The instance's component of type T; null, and nothing spawned, when the template is missing
    /// or builds no T.
    template <class T>
    Ref<T> Spawn()
    {
        if (!Builds(typeid(T), [](SceneObject& o) { return bool(o.GetComponentInChildren<T>(true)); }))
            return {};
        Ref<SceneObject> instance = Spawn();
        return instance ? instance->GetComponentInChildren<T>(true) : Ref<T>{};
    }
    void ReturnToPool(const Ref<SceneObject>& object);

    Ref<SceneObject> _template;
    std::vector<Ref<SceneObject>> _instances;

private:
    /// Whether the template's instances carry a component of `type`, answered once per type from
    /// an inactive instance: kept in the pool when they do, destroyed when they do not.
    bool Builds(std::type_index type, bool (*has)(SceneObject&));

    std::map<std::type_index, bool> _builds;
    using Key = std::weak_ptr<SceneObject>;
    static std::map<Key, ObjectPool*, std::owner_less<Key>>& _pools();
    static ObjectPool& _nullPool();
};

/// The pool operations in terms of templates and objects.
struct ObjectPoolExtensions {
    static void PreparePool(const Ref<SceneObject>& templateObject, int capacity)
    {
        ObjectPool::GetPool(templateObject).Warmup(capacity);
    }
    static Ref<SceneObject> InstantiatePooled(const Ref<SceneObject>& templateObject)
    {
        return ObjectPool::GetPool(templateObject).Spawn();
    }
    template <class T>
    static Ref<T> InstantiatePooled(const Ref<SceneObject>& templateObject)
    {
        return ObjectPool::GetPool(templateObject).Spawn<T>();
    }
    /// Back to its pool, or destroyed when no pool handed it out.
    static void ReturnToPool(const Ref<SceneObject>& object);
    template <class T>
    static void ReturnToPool(const Ref<T>& component)
    {
        if (component)
            ReturnToPool(component->OwnerRef());
    }
};

} // namespace zb
