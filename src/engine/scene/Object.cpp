/*
 * Numbers objects from one process-wide atomic counter and passes Destroy calls to the active
 * scene, which carries them out later.
 */
#include "engine/scene/Object.h"

#include <atomic>

#include "engine/scene/Scene.h"
#include "platform/Log.h"

namespace zb {
namespace {
std::atomic<uint64_t> g_nextId{1};
} // namespace

namespace detail {

bool IsAlive(const Object* object)
{
    // An object that only waits for its destruction still counts as alive.
    return !object->IsDestroyed();
}

void ThrowDeadRef(const char* typeName)
{
    throw DeadRefError(std::string("use of a destroyed object through Ref<") + typeName + ">");
}

void LogCallbackError(const char* where)
{
    Log::CurrentException("engine", where);
}

} // namespace detail

Object::Object(std::string name) : _name(std::move(name)), _id(g_nextId.fetch_add(1)) {}

Object::~Object() = default;

void Destroy(const Ref<Object>& object, float delay)
{
    Object* target = object.Get();
    if (!target || target->IsDestroyPending() || !Scene::HasActive())
        return;
    Scene& scene = Scene::Active();
    // A zero or negative delay makes the due time now, which RequestDestroy queues at once.
    scene.RequestDestroy(*target, scene.GameTime() + double(delay > 0 ? delay : 0));
}

} // namespace zb
