#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace zb {

Ref<SceneObject> SceneObject::Create(std::string name, Transform* parent)
{
    auto object = std::make_shared<SceneObject>(std::move(name));
    Scene& scene = Scene::Active();
    object->_scene = &scene;
    if (parent) {
        object->_parent = &parent->Owner();
        parent->Owner()._children.push_back(object);
        object->_layer = parent->Owner()._layer;
    } else {
        scene.AddRoot(object);
    }
    return Ref<SceneObject>(object);
}

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const
{
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf)
            return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (active == _activeSelf)
        return;
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    if (before != ActiveInHierarchy())
        PropagateActive(!before);
}

void SceneObject::SetLayerRecursively(int layer)
{
    _layer = layer;
    for (const auto& child : _children)
        child->SetLayerRecursively(layer);
}

void SceneObject::DontDestroyOnLoad()
{
    SceneObject* root = this;
    while (root->_parent)
        root = root->_parent;
    root->_persistent = true;
}

void SceneObject::Attach(const std::shared_ptr<Component>& component)
{
    component->_owner = this;
    _components.push_back(component);
    if (_scene)
        _scene->OnComponentAttached(*component);
}

void SceneObject::PropagateActive(bool becameActive)
{
    if (!_scene || IsDestroyed())
        return;
    // Copies: hooks may add components or children while we walk.
    const auto components = _components;
    for (const auto& c : components) {
        if (c->_destroyPending)
            continue;
        if (!becameActive)
            _scene->DeactivateComponent(*c);
        else if (!c->_awake)
            _scene->WakeOrDefer(*c);
        else if (c->_enabled)
            _scene->ActivateComponent(*c);
    }
    const auto children = _children;
    for (const auto& child : children)
        if (child->_activeSelf)
            child->PropagateActive(becameActive);
}

ConstructionScope::ConstructionScope()
{
    Scene::Active().OpenConstruction();
}

ConstructionScope::~ConstructionScope()
{
    Scene::Active().CloseConstruction();
}

} // namespace zb
