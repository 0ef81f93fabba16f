#pragma once
/// Loading of templates and configuration assets from the built-in resources.
///
/// ResourcesTemplateLoader keeps exactly one live instance per template path: a second load while
/// one runs or an instance lives changes nothing (except that it revives a load marked for
/// cancellation, with the newer parent); unloading destroys the instance, or marks a running load so
/// that it makes none. ConfigAssetHelper prefers an asset under "Overrides/" and falls back on the
/// default path. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/assets/Resources.h"
#include "platform/Log.h"

namespace zb {

class ResourcesTemplateLoader {
public:
    struct AssetState {
        std::shared_ptr<ResourceRequest> _loadingOp;
        bool _cancelLoad = false;
        Ref<SceneObject> _instance;
        Transform* _pendingParent = nullptr;
        std::string _key;
    };

    /// The running or finished load, or null when the instance lives and no load is recorded.
    static std::shared_ptr<ResourceRequest> LoadTemplate(const std::string& path, Transform* parent);
    static Ref<SceneObject> GetTemplateIfAlreadyLoaded(const std::string& path);
    /// The load that is still running, or null.
    static std::shared_ptr<ResourceRequest> UnloadTemplate(const std::string& path);
    static void Reset();

private:
    static AssetState& GetOrCreateAssetState(const std::string& path);
    static void OnLoadedTemplate(const std::string& path, ResourceRequest& request);
    static std::map<std::string, AssetState>& _assetStates();
};

/// An instance of the template under `parent`, with every "(Clone)" taken out of its name.
Ref<SceneObject> InstantiateTemplate(const Ref<SceneObject>& original, Transform* parent);

class ConfigAssetHelper {
public:
    static constexpr const char* PriorityPath = "Overrides/";

    /// Calls back with the asset at "Overrides/" + defaultPath when it is a T, else (after a warning)
    /// with the one at defaultPath, or null.
    template <class T>
    static void LoadConfigAssetAsync(const std::string& defaultPath, std::function<void(std::shared_ptr<T>)> onResult)
    {
        const std::string priorityPath = PriorityPath + defaultPath;
        Resources::LoadAsync(priorityPath)->completed +=
            Delegate<void(ResourceRequest&)>([priorityPath, defaultPath, onResult](ResourceRequest& first) {
                if (auto asset = As<T>(first)) {
                    onResult(asset);
                    return;
                }
                Log::Warn("assets", "Could not find asset at path: {}Falling back on: {}", priorityPath, defaultPath);
                Resources::LoadAsync(defaultPath)->completed +=
                    Delegate<void(ResourceRequest&)>([onResult](ResourceRequest& second) { onResult(As<T>(second)); });
            });
    }

private:
    template <class T>
    static std::shared_ptr<T> As(const ResourceRequest& request)
    {
        const auto* asset = std::any_cast<std::shared_ptr<ConfigAsset>>(&request.asset);
        return asset ? std::dynamic_pointer_cast<T>(*asset) : nullptr;
    }
};

} // namespace zb
