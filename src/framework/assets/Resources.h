#pragma once
/// Resources: the built-in assets, addressed by a path without extension. The app registers
/// templates of scene objects (see Template.h) and configuration data assets at start; loads are
/// asynchronous and complete in the update pass after the request, as loads from storage would.
#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "framework/util/SafeAction.h"

namespace zb {

/// The base of configuration data assets.
class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;
};

/// One asynchronous load. `asset` holds a Ref<SceneObject> for a template, a
/// std::shared_ptr<ConfigAsset> for a data asset, or nothing when the path names none.
class ResourceRequest {
public:
    bool isDone = false;
    std::any asset;
    SafeAction<ResourceRequest&> completed;
};

class Resources {
public:
    static void RegisterTemplate(const std::string& path, Ref<SceneObject> templateObject);
    static void RegisterAsset(const std::string& path, std::shared_ptr<ConfigAsset> asset);
    /// Starts a load; its completion event is called in the next update pass.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    static void Clear();
};

/// Marks a text field as holding a resource path, and the asset type the path must name.
struct ResourcePathAttribute {
    ResourcePathAttribute() = default;
    ResourcePathAttribute(std::string assetType, bool showType) : _assetType(std::move(assetType)), _showType(showType)
    {}
    std::string _assetType = "Asset";
    bool _showType = false;
};

} // namespace zb
