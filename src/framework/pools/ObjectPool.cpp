#include "framework/pools/ObjectPool.h"

#include "framework/pools/Template.h"

namespace zb {
namespace {

std::vector<std::unique_ptr<ObjectPool>>& Owned()
{
    static std::vector<std::unique_ptr<ObjectPool>> pools;
    return pools;
}

} // namespace

std::map<ObjectPool::Key, ObjectPool*, std::owner_less<ObjectPool::Key>>& ObjectPool::_pools()
{
    static std::map<Key, ObjectPool*, std::owner_less<Key>> pools;
    return pools;
}

ObjectPool& ObjectPool::_nullPool()
{
    static ObjectPool nullPool;
    return nullPool;
}

ObjectPool& ObjectPool::GetPool(const Ref<SceneObject>& templateObject)
{
    if (!templateObject)
        return _nullPool();
    auto& pools = _pools();
    if (auto it = pools.find(templateObject.Weak()); it != pools.end())
        return *it->second;
    auto pool = std::make_unique<ObjectPool>();
    pool->_template = templateObject;
    ObjectPool& made = *pool;
    Owned().push_back(std::move(pool));
    pools.emplace(templateObject.Weak(), &made);
    return made;
}

bool ObjectPool::IsPooled(const Ref<SceneObject>& object)
{
    return object && _pools().contains(object.Weak());
}

void ObjectPool::Warmup(int capacity)
{
    if (int(_instances.size()) >= capacity || !_template)
        return;
    _instances.reserve(size_t(capacity));
    while (int(_instances.size()) < capacity) {
        Ref<SceneObject> instance = Instantiate(_template);
        if (!instance)
            return;
        instance->SetActive(false);
        _instances.push_back(instance);
    }
}

bool ObjectPool::Builds(std::type_index type, bool (*has)(SceneObject&))
{
    if (!_template)
        return false;
    if (auto it = _builds.find(type); it != _builds.end())
        return it->second;
    if (_instances.empty() || !_instances.back())
        Warmup(int(_instances.size()) + 1);
    if (_instances.empty() || !_instances.back())
        return false;
    const bool builds = has(*_instances.back().Get());
    if (!builds) {
        Destroy(_instances.back());
        _instances.pop_back();
    }
    _builds[type] = builds;
    return builds;
}

Ref<SceneObject> ObjectPool::Spawn()
{
    Ref<SceneObject> instance;
    if (_instances.empty()) {
        instance = Instantiate(_template);
    } else {
        instance = _instances.back();
        _instances.pop_back();
        if (instance)
            instance->SetActive(true);
        else
            instance = Instantiate(_template);
    }
    if (instance)
        _pools()[instance.Weak()] = this;
    return instance;
}

void ObjectPool::ReturnToPool(const Ref<SceneObject>& object)
{
    if (!object)
        return;
    if (!IsPooled(object)) {
        Destroy(object);
        return;
    }
    _instances.push_back(object);
    for (const Ref<IObjectPoolObject>& poolable : object->GetComponentsInChildren<IObjectPoolObject>(false))
        if (IObjectPoolObject* p = poolable.Get())
            p->Clear();
    object->SetActive(false);
}

void ObjectPoolExtensions::ReturnToPool(const Ref<SceneObject>& object)
{
    if (ObjectPool::IsPooled(object))
        ObjectPool::GetPool(object).ReturnToPool(object);
    else if (object)
        Destroy(object);
}

} // namespace zb
