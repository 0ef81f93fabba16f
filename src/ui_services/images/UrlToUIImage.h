#pragma once
/// UrlToUIImage: shows a picture fetched from a URL on the texture widget of its object. Pictures
/// come from the shared memory cache, else from the disk cache, else from the network (then maybe
/// scaled down and written to disk), and fade in when shown. A widget runs one download at a time; a
/// URL set while one runs is fetched after it, even when it failed. Widgets fetch side by side, each
/// on a client of its own with its own time-out, so one host that never answers delays no other
/// picture. Only http and https URLs are fetched. A picture is decoded off the main thread, and only
/// when its header names a known format of bounded size (PictureHeader).
/// Failures are logged under "UrlToImage" and never reach the caller. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/util/SafeAction.h"
#include "ui_services/images/UrlToImageCache.h"

namespace zb {

class HttpClient;
class Routine;
class Texture;
class TextureView;

class UrlToUIImage : public Component {
public:
    enum class ResizeOption { None = 0, ResizeWhenBigger = 1, ForceResize = 2, ResizeWhenBiggerWithAspectRatio = 3 };
    static constexpr float timeout = 20; ///< seconds for a download or a disk write

    std::string url;
    int expirationInDays = 7;
    ResizeOption resizeOption = ResizeOption::None;
    int width = 0, height = 0;
    bool forceDownload = false;
    bool autoDownload = true;
    bool setImageWidthHeight = false;
    float fadeInTime = 0.5f;
    bool useCache = true;
    SafeAction<> onDoneDownloading;

    /// Shows `newUrl` (absent: the URL already set); the running download's handle, or null.
    CoroutineHandle DownloadImage(const std::optional<std::string>& newUrl = std::nullopt);
    Ref<TextureView> ImageUI();
    int ImageWidth() const { return imgTextureWidth; }
    const std::string& CurrentUrl() const { return currentUrl; }
    bool IsDownloading() const { return !handle.IsNull() && !handle.IsDone(); }

    /// Where the disk cache lives (the app's cache folder); empty: no disk cache.
    static void SetCacheFolder(std::filesystem::path folder);
    /// The client of every download; libcurl when none was given.
    static void UseHttpClient(std::shared_ptr<HttpClient> client);
    static void StaticCleanup();

protected:
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Routine DoDownload(std::string u);
    /// The disk and network stages of a download; ends early at any failure.
    Routine DoFetch(std::string u);
    /// Not a member: a fade must not keep the component alive.
    static Routine DoFadeIn(Ref<TextureView> view, float seconds);
    void Show(const std::shared_ptr<Texture>& texture);
    void UnloadPicture();
    /// Decides on scaling and adjusts the target for the aspect-ratio option.
    bool NeedsScaling(int pictureWidth, int pictureHeight);

    std::string currentUrl;
    std::shared_ptr<UrlToImageCache::Data> _cache;
    std::shared_ptr<Texture> myDynamicGenSprite; ///< the picture shown, or null
    int imgTextureWidth = 0;
    Ref<TextureView> m_ImageUI;
    CoroutineHandle handle;
    CoroutineHandle _fetch;
    CoroutineHandle _fade;
};

} // namespace zb
