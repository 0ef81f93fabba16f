/*
 * Keeps one process-wide table from module name to scene object, with a persistent root as parent
 * of the other objects. Registering a module and asking for the root both initialise the table on
 * demand, so neither needs an earlier call to Initialize.
 */
#include "framework/modules/ZenthoModuleManager.h"

#include <stdexcept>

#include "framework/modules/ModuleComponent.h"

namespace zb {
namespace {

struct Registry {
    bool initialized = false;
    Ref<SceneObject> root;
    std::map<std::string, Ref<SceneObject>> _moduleMap;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

} // namespace

void ZenthoModuleManager::Initialize()
{
    Registry& r = State();
    // Later calls keep the existing root and map, which lets RegisterModule call this every time.
    if (r.initialized)
        return;
    r.initialized = true;
    r.root = SceneObject::Create(RootName);
    r.root->DontDestroyOnLoad();
    r._moduleMap.clear();
}

bool ZenthoModuleManager::IsInitialized()
{
    return State().initialized;
}

Ref<SceneObject> ZenthoModuleManager::RegisterModule(const std::string& moduleName, Delegate<void()> onDestroy)
{
    if (moduleName.empty())
        throw std::invalid_argument("moduleName");
    Initialize();
    Registry& r = State();
    // Checked before the object is created, so a refused duplicate leaves no stray child under the
    // root.
    if (r._moduleMap.contains(moduleName))
        throw std::logic_error("Module \"" + moduleName +
                               "\" is already registered! Double registration is not allowed.");
    Ref<SceneObject> object = moduleName == RootName ? r.root : SceneObject::Create(moduleName, &r.root->transform());
    if (onDestroy)
        object->AddComponent<OnDestroyCaller>()->RegisterOnDestroyFunction(std::move(onDestroy));
    r._moduleMap.emplace(moduleName, object);
    return object;
}

Ref<SceneObject> ZenthoModuleManager::GetModuleRoot(const std::string& moduleName)
{
    if (moduleName == RootName) {
        Initialize();
        return State().root;
    }
    // Unlike the root branch, a lookup of another name never initialises the registry.
    Registry& r = State();
    if (moduleName.empty() || !r.initialized)
        return {};
    auto it = r._moduleMap.find(moduleName);
    return it == r._moduleMap.end() ? Ref<SceneObject>{} : it->second;
}

void ZenthoModuleManager::Reset()
{
    // Drops the registry's references and clears the flag, so the next Initialize makes a new
    // root.
    State() = Registry{};
}

} // namespace zb
