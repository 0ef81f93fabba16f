/*
 * Drives the component life-cycle through flags kept on each component. A component enters by
 * OnComponentAttached, WakeOrDefer wakes it and lists it in _live, and ActivateComponent enables
 * it and queues it in _starts; RunStarts then marks it started, which ForLive demands before the
 * update passes reach it. Destruction has two steps: RequestDestroy flags and queues, then
 * EndFrame, LoadNow or Clear carries it out and ends with Purge. Since _live and _starts hold raw
 * pointers, destroyed components stay in _graveyard until Purge has removed them from both.
 */
#include "engine/scene/Scene.h"

#include <stdexcept>

#include "platform/Log.h"

namespace zb {
namespace {

Scene* g_active = nullptr;

/// Runs one hook of one component; an exception is logged and the frame goes on.
template <class F>
void Guarded(Component& c, const char* hook, F&& call)
{
    try {
        call();
    } catch (...) {
        Log::CurrentException("engine", std::string(hook) + " of " + c.Owner().Name());
    }
}

} // namespace

Scene::Scene()
{
    if (g_active)
        throw std::logic_error("only one scene can exist at a time");
    g_active = this;
}

Scene::~Scene()
{
    // Clear runs OnDisable and OnDestroy hooks, which can still reach Scene::Active() because
    // g_active is reset only afterwards.
    Clear();
    g_active = nullptr;
}

Scene& Scene::Active()
{
    if (!g_active)
        throw std::logic_error("no engine scene exists");
    return *g_active;
}

bool Scene::HasActive()
{
    return g_active != nullptr;
}

void Scene::Register(int index, std::string name, Builder builder)
{
    if (index < 0)
        throw std::invalid_argument("scene index must not be negative");
    // Indices may be registered in any order. Registering 3 first makes four entries, and Load
    // rejects 0 to 2 until they get a builder.
    if (size_t(index) >= _scenes.size())
        _scenes.resize(size_t(index) + 1);
    _scenes[size_t(index)] = {std::move(name), std::move(builder)};
}

void Scene::Load(int index)
{
    if (index < 0 || size_t(index) >= _scenes.size() || !_scenes[size_t(index)].builder)
        throw std::out_of_range("no scene is registered at index " + std::to_string(index));
    // Within a frame only the index is noted, so a later request in the same frame replaces an
    // earlier one.
    if (_inFrame)
        _requestedLoad = index;
    else
        LoadNow(index);
}

const std::string& Scene::ActiveName() const
{
    static const std::string none;
    return _activeIndex >= 0 ? _scenes[size_t(_activeIndex)].name : none;
}

Ref<SceneObject> Scene::Find(std::string_view name) const
{
    std::vector<SceneObject*> stack;
    // Pushed in reverse so that the first root is popped first; children are pushed the same way
    // below, which gives depth-first order.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping an object also skips all below it. Testing ActiveSelf is enough, since the walk
        // only gets here through active ancestors.
        if (o->IsDestroyPending() || !o->ActiveSelf())
            continue;
        if (o->Name() == name)
            return RefOf(*o);
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    return {};
}

template <class F>
void Scene::ForLive(F&& call)
{
    // Components woken during the pass are appended and wait for the next frame.
    const size_t count = _live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _live[i];
        // The flags are read just before each call, so a component that an earlier hook disabled
        // or destroyed is left out of the same pass.
        if (c->_started && c->_enabledCalled && !c->_destroyPending)
            call(*c);
    }
}

void Scene::RunStarts()
{
    // The size is read again on each turn, so components that a Start hook activates are started
    // in this same pass.
    for (size_t i = 0; i < _starts.size(); ++i) {
        Component* c = _starts[i];
        c->_queuedForStart = false;
        // A component disabled while it waited is dropped here. With _queuedForStart cleared,
        // ActivateComponent can queue it again later.
        if (c->_started || c->_destroyPending || !c->_enabledCalled)
            continue;
        c->_started = true;
        Guarded(*c, "Start", [c] { c->Start(); });
    }
    _starts.clear();
}

void Scene::RunFixedUpdate()
{
    ForLive([](Component& c) { Guarded(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
}

void Scene::RunUpdate()
{
    ForLive([](Component& c) { Guarded(c, "Update", [&c] { c.Update(); }); });
}

void Scene::RunLateUpdate()
{
    ForLive([](Component& c) { Guarded(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
}

void Scene::SendPause(bool paused)
{
    ForLive(
        [paused](Component& c) { Guarded(c, "OnApplicationPause", [&c, paused] { c.OnApplicationPause(paused); }); });
}

void Scene::SendQuit()
{
    // Unlike SendPause this does not use ForLive, so awake components that are disabled or not yet
    // started are told as well.
    const size_t count = _live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _live[i];
        if (!c->_destroyPending)
            Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void Scene::EndFrame(double gameTime)
{
    // Must be set before the delayed entries are handled: RequestDestroy compares the due time
    // with _gameTime and would otherwise put them back in _delayed.
    _gameTime = gameTime;
    if (!_delayed.empty()) {
        for (size_t i = 0; i < _delayed.size();) {
            if (_delayed[i].due > gameTime) {
                ++i;
                continue;
            }
            std::shared_ptr<Object> object = _delayed[i].object.lock();
            _delayed.erase(_delayed.begin() + std::ptrdiff_t(i));
            if (object && !object->_destroyed)
                RequestDestroy(*object, gameTime);
        }
    }
    // OnDestroy may destroy more; those go in the same frame.
    for (size_t i = 0; i < _pendingDestroy.size(); ++i) {
        // A copy of the pointer, because an OnDestroy hook may append to _pendingDestroy and move
        // its storage.
        std::shared_ptr<Object> object = _pendingDestroy[i];
        DestroyNow(*object);
    }
    _pendingDestroy.clear();
    Purge();
    if (_requestedLoad >= 0) {
        const int index = _requestedLoad;
        // Cleared before the load, so that a request made while LoadNow runs is not wiped out.
        _requestedLoad = -1;
        LoadNow(index);
    }
}

void Scene::LoadNow(int index)
{
    const auto roots = _roots;
    for (const auto& root : roots)
        if (!root->_persistent)
            RequestDestroy(*root, _gameTime);
    for (size_t i = 0; i < _pendingDestroy.size(); ++i) {
        std::shared_ptr<Object> object = _pendingDestroy[i];
        DestroyNow(*object);
    }
    _pendingDestroy.clear();
    Purge();
    _activeIndex = index;
    {
        // The inner block closes the scope before the signal is emitted, so listeners run after
        // the Awake and OnEnable calls of the components that were waiting. Their Start still
        // waits for RunStarts.
        ConstructionScope scope;
        _scenes[size_t(index)].builder();
    }
    loaded.Emit(index);
}

void Scene::Clear()
{
    const auto roots = _roots;
    for (const auto& root : roots)
        RequestDestroy(*root, _gameTime);
    for (size_t i = 0; i < _pendingDestroy.size(); ++i) {
        std::shared_ptr<Object> object = _pendingDestroy[i];
        DestroyNow(*object);
    }
    _pendingDestroy.clear();
    _delayed.clear();
    _toWake.clear();
    Purge();
}

size_t Scene::ObjectCount() const
{
    // Inactive objects and those waiting for destruction are counted too.
    size_t count = 0;
    std::vector<const SceneObject*> stack;
    for (const auto& r : _roots)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++count;
        for (const auto& c : o->Children())
            stack.push_back(c.get());
    }
    return count;
}

void Scene::AddRoot(const std::shared_ptr<SceneObject>& object)
{
    object->_scene = this;
    _roots.push_back(object);
}

void Scene::RemoveRoot(SceneObject& object)
{
    std::erase_if(_roots, [&](const auto& r) { return r.get() == &object; });
}

void Scene::RequestDestroy(Object& object, double dueTime)
{
    if (object._destroyPending || object._destroyed)
        return;
    // With game time 10 and a delay of 2 the due time is 12: a frame ending at 11.9 keeps the
    // entry, one ending at 12 destroys the object. The weak pointer lets the object go earlier by
    // other means.
    if (dueTime > _gameTime) {
        _delayed.push_back({object.weak_from_this(), dueTime});
        return;
    }
    object._destroyPending = true;
    // The whole subtree is flagged at once, so lookups and update passes skip it for the rest of
    // the frame. Only the top object is queued, as DestroyObject goes down to the rest.
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        std::vector<SceneObject*> stack{so};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->_destroyPending = true;
            for (const auto& c : o->_components)
                c->_destroyPending = true;
            for (const auto& child : o->_children)
                stack.push_back(child.get());
        }
    }
    _pendingDestroy.push_back(object.shared_from_this());
}

void Scene::DestroyNow(Object& object)
{
    if (object._destroyed)
        return;
    if (auto* so = dynamic_cast<SceneObject*>(&object))
        DestroyObject(*so);
    else if (auto* c = dynamic_cast<Component*>(&object))
        DestroyComponent(*c);
}

void Scene::DestroyObject(SceneObject& object)
{
    // Children go before the object's own components. Both loops walk copies because each
    // destroyed child or component erases itself from the original list.
    for (const auto& child : std::vector(object._children))
        DestroyObject(*child);
    for (const auto& c : std::vector(object._components))
        DestroyComponent(*c);
    object._destroyed = true;
    object._destroyPending = true;
    // Holds the object while it is taken out of the list that owns it.
    auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    if (SceneObject* parent = object._parent) {
        std::erase(parent->_children, keep);
        object._parent = nullptr;
    } else {
        RemoveRoot(object);
    }
    _purgeNeeded = true;
}

void Scene::DestroyComponent(Component& c)
{
    if (c._destroyed)
        return;
    // Set before the hooks run, so that ActivateComponent refuses to enable the component again
    // from inside OnDisable or OnDestroy.
    c._destroyPending = true;
    DeactivateComponent(c);
    if (c._awake)
        Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
    c._destroyed = true;
    _graveyard.push_back(c.shared_from_this());
    if (SceneObject* owner = c._owner)
        std::erase_if(owner->_components, [&](const auto& p) { return p.get() == &c; });
    _purgeNeeded = true;
}

void Scene::Purge()
{
    if (!_purgeNeeded)
        return;
    _purgeNeeded = false;
    // The raw pointers must be dropped before _graveyard is cleared, since clearing it may free
    // the components and these tests read them.
    std::erase_if(_live, [](Component* c) { return c->_destroyed; });
    std::erase_if(_starts, [](Component* c) { return c->_destroyed; });
    std::erase_if(_toWake, [](const auto& c) { return c->_destroyed; });
    _graveyard.clear();
}

void Scene::OnComponentAttached(Component& c)
{
    // On an inactive object nothing happens yet; PropagateActive wakes the component when the
    // object becomes active.
    if (c._owner->ActiveInHierarchy())
        WakeOrDefer(c);
}

void Scene::WakeOrDefer(Component& c)
{
    if (c._awake)
        return;
    if (_constructionDepth > 0) {
        auto shared = std::static_pointer_cast<Component>(c.shared_from_this());
        // Switching an object off and on within one scope can bring the same component here twice,
        // but it must wait only once.
        if (std::find(_toWake.begin(), _toWake.end(), shared) == _toWake.end())
            _toWake.push_back(std::move(shared));
        return;
    }
    c._awake = true;
    _live.push_back(&c);
    Guarded(c, "Awake", [&c] { c.Awake(); });
    // Tested after Awake, because that hook may have disabled or destroyed the component or
    // switched its object off.
    if (c._enabled && !c._destroyPending && c._owner->ActiveInHierarchy())
        ActivateComponent(c);
}

void Scene::CloseConstruction()
{
    // With two nested scopes the inner close takes the depth from 2 to 1 and wakes nothing; the
    // outer one reaches 0 and wakes all.
    if (--_constructionDepth > 0)
        return;
    std::vector<std::shared_ptr<Component>> waking;
    // Swapped out first, so that a scope opened by an Awake hook fills a fresh list and not the
    // one being walked. A component whose object is inactive by now is dropped and woken later by
    // PropagateActive.
    waking.swap(_toWake);
    for (const auto& c : waking)
        if (!c->_destroyPending && !c->_awake && c->_owner->ActiveInHierarchy())
            WakeOrDefer(*c);
}

void Scene::ActivateComponent(Component& c)
{
    if (c._enabledCalled || c._destroyPending)
        return;
    // Set before the hook, so that a nested call from OnEnable returns early and does not run the
    // hook twice.
    c._enabledCalled = true;
    Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    if (!c._started && !c._queuedForStart) {
        c._queuedForStart = true;
        _starts.push_back(&c);
    }
}

void Scene::DeactivateComponent(Component& c)
{
    if (!c._enabledCalled)
        return;
    c._enabledCalled = false;
    Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Scene::HierarchyChanged(SceneObject& moved, SceneObject* oldParent, SceneObject* newParent)
{
    auto tell = [](SceneObject& o, bool parent) {
        // A copy, because a hook may add components to the object being told.
        const auto components = o.Components();
        for (const auto& c : components) {
            if (!c->IsAwake() || c->IsDestroyPending())
                continue;
            if (parent)
                Guarded(*c, "OnTransformParentChanged", [&c] { c->OnTransformParentChanged(); });
            else
                Guarded(*c, "OnTransformChildrenChanged", [&c] { c->OnTransformChildrenChanged(); });
        }
    };
    std::vector<SceneObject*> below{&moved};
    while (!below.empty()) {
        SceneObject* o = below.back();
        below.pop_back();
        tell(*o, true);
        for (const auto& child : o->Children())
            below.push_back(child.get());
    }
    if (oldParent)
        tell(*oldParent, false);
    if (newParent && newParent != oldParent)
        tell(*newParent, false);
}

} // namespace zb
