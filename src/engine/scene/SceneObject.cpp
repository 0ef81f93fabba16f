#include "engine/scene/SceneObject.h"

#include <deque>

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

namespace {

/// A copy of a list to walk while hooks may change the original. The copies live in buffers kept
/// one a depth of the walk, so that switching an object on or off allocates nothing once they have
/// grown. Main thread only.
template <class T>
class WalkCopy {
public:
    explicit WalkCopy(const std::vector<T>& source)
    {
        Levels& levels = Buffers();
        if (levels.used == levels.buffers.size())
            levels.buffers.emplace_back(); // a deque: the outer levels' buffers stay where they are
        _copy = &levels.buffers[levels.used++];
        _copy->assign(source.begin(), source.end());
    }
    ~WalkCopy()
    {
        _copy->clear();
        --Buffers().used;
    }
    WalkCopy(const WalkCopy&) = delete;
    WalkCopy& operator=(const WalkCopy&) = delete;

    auto begin() const { return _copy->begin(); }
    auto end() const { return _copy->end(); }

private:
    struct Levels {
        std::deque<std::vector<T>> buffers;
        size_t used = 0;
    };
    static Levels& Buffers()
    {
        static Levels levels;
        return levels;
    }

    std::vector<T>* _copy;
};

} // namespace

void SceneObject::PropagateActive(bool becameActive)
{
    if (!_scene || IsDestroyed())
        return;
    // Copies: hooks may add components or children while we walk.
    const WalkCopy components(_components);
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
    const WalkCopy children(_children);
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
