#pragma once
/// Scene: the world that is loaded now, with its root objects, plus the objects kept across loads.
/// It runs the life-cycle of every component and carries out destroys and scene loads at the end of
/// the frame. There is one scene for the process; Scene::Active() reaches it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class Scene {
public:
    using Builder = std::function<void()>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the running engine; throws when there is none.
    static Scene& Active();
    static bool HasActive();

    /// Registers the builder of scene `index`; it creates that scene's objects when loaded.
    void Register(int index, std::string name, Builder builder);
    /// Loads scene `index` at the end of this frame: every object not kept across loads is destroyed,
    /// then the builder runs inside a construction scope. Outside a frame it loads at once.
    void Load(int index);
    int ActiveIndex() const { return _activeIndex; }
    const std::string& ActiveName() const;
    /// After each load, with the index of the scene loaded.
    Signal<int> loaded;

    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return _roots; }
    /// The first active object with this name, searching roots and then depth first; null if none.
    Ref<SceneObject> Find(std::string_view name) const;
    /// Every live component of type T in active objects.
    template <class T>
    std::vector<Ref<T>> FindAll() const
    {
        std::vector<Ref<T>> found;
        for (Component* c : _live)
            if (auto* typed = dynamic_cast<T*>(c); typed && !c->IsDestroyPending() && c->IsActiveAndEnabled())
                found.push_back(RefOf(*typed));
        return found;
    }

    // The engine's frame, in order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Destroys what is due, then loads a requested scene.
    void EndFrame(double gameTime);
    void SendPause(bool paused);
    void SendQuit();
    /// Destroys every object, kept ones included; used at shutdown.
    void Clear();

    bool InFrame() const { return _inFrame; }
    void SetInFrame(bool inFrame) { _inFrame = inFrame; }
    size_t LiveComponentCount() const { return _live.size(); }
    size_t ObjectCount() const;

    // Used by SceneObject, Component and Destroy.
    void AddRoot(const std::shared_ptr<SceneObject>& object);
    void RemoveRoot(SceneObject& object);
    void RequestDestroy(Object& object, double dueTime);
    void OnComponentAttached(Component& component);
    void WakeOrDefer(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    /// Used by Transform::SetParent: tells the moved object and all below it, and the old and the new
    /// parent, that the hierarchy changed.
    void HierarchyChanged(SceneObject& moved, SceneObject* oldParent, SceneObject* newParent);
    void OpenConstruction() { ++_constructionDepth; }
    void CloseConstruction();
    double GameTime() const { return _gameTime; }

private:
    template <class F>
    void ForLive(F&& call);
    void DestroyNow(Object& object);
    void DestroyObject(SceneObject& object);
    void DestroyComponent(Component& component);
    void LoadNow(int index);
    void Purge();

    struct Entry {
        std::string name;
        Builder builder;
    };
    struct Delayed {
        std::weak_ptr<Object> object;
        double due;
    };
    std::vector<Entry> _scenes;
    std::vector<std::shared_ptr<SceneObject>> _roots;
    std::vector<Component*> _live;   ///< awake components, in waking order
    std::vector<Component*> _starts; ///< enabled components waiting for Start
    std::vector<std::shared_ptr<Component>> _toWake;
    std::vector<std::shared_ptr<Object>> _pendingDestroy;
    std::vector<Delayed> _delayed;
    std::vector<std::shared_ptr<Object>> _graveyard; ///< keeps destroyed components until purged
    int _activeIndex = -1;
    int _requestedLoad = -1;
    int _constructionDepth = 0;
    bool _inFrame = false;
    bool _purgeNeeded = false;
    double _gameTime = 0;
};

} // namespace zb
