/*
 * Keeps templates and data assets in one map by path and answers each load through a one-shot
 * static update, which leaves the caller time to subscribe to `completed` on the returned request.
 */
#include "framework/assets/Resources.h"

#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

std::map<std::string, std::any>& Registry()
{
    static std::map<std::string, std::any> registry;
    return registry;
}

} // namespace

void Resources::RegisterTemplate(const std::string& path, Ref<SceneObject> templateObject)
{
    Registry()[path] = std::move(templateObject);
}

void Resources::RegisterAsset(const std::string& path, std::shared_ptr<ConfigAsset> asset)
{
    // Stored under the base pointer type, because std::any_cast finds a value only by its exact
    // stored type.
    Registry()[path] = std::move(asset);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path)
{
    auto request = std::make_shared<ResourceRequest>();
    auto it = Registry().find(path);
    // The asset is copied at the request, so a later Clear does not affect this load; an unknown
    // path completes with an empty any.
    std::any asset = it == Registry().end() ? std::any{} : it->second;
    UpdateMgr::RegisterStaticUpdate([request, asset = std::move(asset)] {
        request->asset = asset;
        request->isDone = true;
        request->completed.Call(*request);
        return UpdateMgr::NeverRunAgain;
    });
    return request;
}

void Resources::Clear()
{
    Registry().clear();
}

} // namespace zb
