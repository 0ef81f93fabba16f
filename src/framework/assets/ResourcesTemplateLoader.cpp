/*
 * Tracks each template path in a shared map from its first request to its unloading. LoadTemplate
 * makes the entry and starts the request, and OnLoadedTemplate later turns the result into an
 * instance or discards it. UnloadTemplate removes the entry at once, or leaves it to that callback
 * while the load still runs.
 */
#include "framework/assets/ResourcesTemplateLoader.h"

#include "framework/pools/Template.h"

namespace zb {

std::map<std::string, ResourcesTemplateLoader::AssetState>& ResourcesTemplateLoader::_assetStates()
{
    static std::map<std::string, AssetState> states;
    return states;
}

ResourcesTemplateLoader::AssetState& ResourcesTemplateLoader::GetOrCreateAssetState(const std::string& path)
{
    auto [it, inserted] = _assetStates().try_emplace(path);
    if (inserted)
        it->second._key = path;
    return it->second;
}

std::shared_ptr<ResourceRequest> ResourcesTemplateLoader::LoadTemplate(const std::string& path, Transform* parent)
{
    AssetState& state = GetOrCreateAssetState(path);
    const bool loading = state._loadingOp && !state._loadingOp->isDone;
    if (loading || state._instance) {
        // The flag is set only by an unload during this load. Clearing it lets the same request
        // make an instance after all, under the parent given now; with no cancellation pending,
        // the new parent is ignored.
        if (state._cancelLoad) {
            state._cancelLoad = false;
            state._pendingParent = parent;
        }
        return state._loadingOp;
    }
    state._pendingParent = parent;
    state._loadingOp = Resources::LoadAsync(path);
    // The callback captures the path and looks the entry up again, because Reset may have removed
    // the entry before the load completes.
    state._loadingOp->completed +=
        Delegate<void(ResourceRequest&)>([path](ResourceRequest& request) { OnLoadedTemplate(path, request); });
    return state._loadingOp;
}

void ResourcesTemplateLoader::OnLoadedTemplate(const std::string& path, ResourceRequest& request)
{
    auto it = _assetStates().find(path);
    // The pointer form of any_cast gives null on a mismatch, so an unknown path or a data asset
    // makes no instance.
    const auto* templ = std::any_cast<Ref<SceneObject>>(&request.asset);
    if (it == _assetStates().end() || !templ || !*templ)
        return;
    AssetState& state = it->second;
    state._loadingOp = nullptr;
    if (state._cancelLoad) {
        _assetStates().erase(it);
        return;
    }
    state._instance = InstantiateTemplate(*templ, state._pendingParent);
    state._pendingParent = nullptr;
}

Ref<SceneObject> ResourcesTemplateLoader::GetTemplateIfAlreadyLoaded(const std::string& path)
{
    auto it = _assetStates().find(path);
    return it == _assetStates().end() ? Ref<SceneObject>{} : it->second._instance;
}

std::shared_ptr<ResourceRequest> ResourcesTemplateLoader::UnloadTemplate(const std::string& path)
{
    auto it = _assetStates().find(path);
    if (it == _assetStates().end())
        return nullptr;
    AssetState& state = it->second;
    if (state._instance)
        Destroy(state._instance);
    // The entry has to outlive the running load, since OnLoadedTemplate reads the cancel flag from
    // it.
    if (state._loadingOp && !state._loadingOp->isDone) {
        state._cancelLoad = true;
        return state._loadingOp;
    }
    _assetStates().erase(it);
    return nullptr;
}

void ResourcesTemplateLoader::Reset()
{
    _assetStates().clear();
}

Ref<SceneObject> InstantiateTemplate(const Ref<SceneObject>& original, Transform* parent)
{
    Ref<SceneObject> instance = Instantiate(original, parent);
    if (!instance)
        return {};
    std::string name = instance->Name();
    // Searches again after each cut, so "Door(Clone)(Clone)" ends as "Door"; 7 is the length of
    // "(Clone)".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;)
        name.erase(at, 7);
    instance->SetName(name);
    return instance;
}

} // namespace zb
