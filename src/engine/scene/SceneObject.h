#pragma once
/// SceneObject: a named node of the scene with a transform, components and children.
///
/// Contract: the scene (or the parent) owns the object; its components are owned by it. Components
/// added while a construction scope is open (scene building, template instantiation) are woken when
/// the outermost scope closes, so builders can wire fields before Awake runs. An object created
/// inactive wakes its components when it first becomes active in the hierarchy.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace zb {

class Scene;

class SceneObject final : public Object {
public:
    /// Creates an object in the active scene, under `parent` when one is given.
    static Ref<SceneObject> Create(std::string name, Transform* parent = nullptr);

    explicit SceneObject(std::string name);
    ~SceneObject() override;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    /// Sets the layer of this object and all below it.
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    /// Adds a component constructed from `args`; woken now unless a construction scope is open.
    template <class T, class... A>
        requires std::is_base_of_v<Component, T>
    Ref<T> AddComponent(A&&... args)
    {
        auto component = std::make_shared<T>(std::forward<A>(args)...);
        Attach(component);
        return Ref<T>(component);
    }

    template <class T>
    Ref<T> GetComponent() const
    {
        for (const auto& c : _components)
            if (auto typed = std::dynamic_pointer_cast<T>(c); typed && !c->_destroyPending)
                return Ref<T>(typed);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const
    {
        std::vector<Ref<T>> found;
        for (const auto& c : _components)
            if (auto typed = std::dynamic_pointer_cast<T>(c); typed && !c->_destroyPending)
                found.emplace_back(typed);
        return found;
    }
    /// Searches this object and then its descendants depth first.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const
    {
        if (includeInactive || ActiveInHierarchy())
            if (auto c = GetComponent<T>())
                return c;
        for (const auto& child : _children)
            if (auto c = child->template GetComponentInChildren<T>(includeInactive))
                return c;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<Ref<T>> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// Searches this object and then its ancestors.
    template <class T>
    Ref<T> GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->ParentObject())
            if (auto c = o->GetComponent<T>())
                return c;
        return {};
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return _children; }
    SceneObject* ParentObject() const { return _parent; }
    Scene* GetScene() const { return _scene; }
    /// Keeps this root object across scene loads.
    void DontDestroyOnLoad();
    bool IsPersistent() const { return _persistent; }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (const auto& c : _components)
            if (auto typed = std::dynamic_pointer_cast<T>(c); typed && !c->_destroyPending)
                out.emplace_back(typed);
        for (const auto& child : _children)
            child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(const std::shared_ptr<Component>& component);
    void PropagateActive(bool becameActive);

    Transform _transform{*this};
    std::vector<std::shared_ptr<Component>> _components;
    std::vector<std::shared_ptr<SceneObject>> _children;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _persistent = false;
};

/// Opens a construction scope: components added meanwhile wake, in the order added, when the
/// outermost scope closes. Scene building and templates open one.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

template <class T>
Ref<T> Component::GetComponent() const
{
    return Owner().GetComponent<T>();
}

} // namespace zb
