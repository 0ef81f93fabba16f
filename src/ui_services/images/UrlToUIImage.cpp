/*
 * Brings a picture from memory, disk or network onto a widget, with fetching and decoding on
 * detached threads and the rest in coroutines on the main thread. DownloadImage starts DoDownload,
 * which answers from the memory cache or waits for DoFetch; a picture from either goes through
 * Show, which sets the texture and starts the fade. Threads and coroutines meet in shared Fetch
 * and Decoding objects: the thread fills the plain fields, then sets done, and the coroutine reads
 * them only after seeing done. HTTP clients are pooled in one process-wide Settings, guarded by
 * its mutex because fetch threads return them.
 */
#include "ui_services/images/UrlToUIImage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureView.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "platform/http/HttpClient.h"
#include "ui_services/images/ImageDiskCache.h"
#include "ui_services/images/PictureHeader.h"
#include "ui_services/images/TextureScaler.h"

namespace zb {
namespace {

constexpr const char* kCategory = "UrlToImage";

struct Settings {
    std::filesystem::path cacheFolder;
    std::shared_ptr<HttpClient> client; ///< given by a test; else each fetch takes a client of its own
    /// The clients between fetches (keeping their connections open) and every client made, for
    /// the quit; each client runs one exchange at a time, so no fetch ever waits for another's host.
    std::mutex poolMutex;
    std::vector<std::shared_ptr<HttpClient>> idle;
    std::vector<std::weak_ptr<HttpClient>> made;
};

Settings& Shared()
{
    static Settings settings;
    return settings;
}

constexpr size_t kIdleClients = 4;

/// A client that no other fetch is using.
std::shared_ptr<HttpClient> TakeClient()
{
    Settings& s = Shared();
    if (s.client)
        return s.client;
    std::lock_guard lock(s.poolMutex);
    if (!s.idle.empty()) {
        auto client = std::move(s.idle.back());
        s.idle.pop_back();
        return client;
    }
    HttpClientOptions options;
    options.maxBodyBytes = 8 << 20; // a picture for a list cell
    std::shared_ptr<HttpClient> client = MakeCurlHttpClient(options);
    // The weak pointers let OnApplicationQuit reach clients that are in use without keeping them
    // alive. Expired ones are pruned here, or the list would grow with every client made.
    std::erase_if(s.made, [](const auto& weak) { return weak.expired(); });
    s.made.push_back(client);
    return client;
}

void GiveBack(std::shared_ptr<HttpClient> client)
{
    Settings& s = Shared();
    std::lock_guard lock(s.poolMutex);
    // The client given by a test is shared rather than pooled, and one that was shut down must not
    // be handed out again. With four already idle, a returning client is let go.
    if (client != s.client && !client->IsShutDown() && s.idle.size() < kIdleClients)
        s.idle.push_back(std::move(client));
}

/// A fetch on a thread of its own, polled by the main thread.
struct Fetch {
    HttpResult result;
    std::atomic<bool> done{false};
};

std::shared_ptr<Fetch> StartFetch(const std::string& url)
{
    auto fetch = std::make_shared<Fetch>();
    HttpRequest request;
    request.url = url;
    // The widget's own time-out (on game time) decides; the exchange's bound only backs it up.
    request.timeoutSeconds = UrlToUIImage::timeout + 10;
    // The thread holds its own reference to the fetch, so a routine that times out or is stopped
    // can drop its own while Send is still running.
    std::thread([fetch, request, client = TakeClient()]() mutable {
        fetch->result = client->Send(request);
        GiveBack(std::move(client));
        // The release store pairs with the acquire load in DoFetch, so a poller that reads true
        // also sees the whole result. Nothing may be written to the fetch after this line.
        fetch->done.store(true, std::memory_order_release);
    }).detach();
    return fetch;
}

/// A picture decoded on a thread of its own once its header passed, polled by the main thread.
struct Decoding {
    std::string bytes;
    Image picture;
    std::string refusal; ///< why it was not decoded
    std::atomic<bool> done{false};
};

std::shared_ptr<Decoding> StartDecode(std::string bytes)
{
    auto decoding = std::make_shared<Decoding>();
    decoding->bytes = std::move(bytes);
    std::thread([decoding] {
        const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(decoding->bytes.data()),
                                            decoding->bytes.size());
        // The header is checked before the decoder sees the data. A refused picture stays empty,
        // so callers need only test Undecodable and can add the refusal to their log line.
        decoding->refusal = PictureHeader::Refusal(data);
        if (decoding->refusal.empty())
            decoding->picture = Image::Decode(data);
        // The span above views these bytes, so they can be freed only after decoding, and before
        // done is set, because from then on the main thread may use the object.
        decoding->bytes = {};
        decoding->done.store(true, std::memory_order_release);
    }).detach();
    return decoding;
}

/// The picture decoder's answer; exactly 8 x 8 pixels is what a broken picture decodes to elsewhere.
bool Undecodable(const Image& image)
{
    return image.Empty() || (image.Width() == 8 && image.Height() == 8);
}

bool IsWebUrl(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

/// At most a line of what a server sent, for the log.
std::string Excerpt(const std::string& body)
{
    std::string line = body.substr(0, 120);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line;
}

} // namespace

void UrlToUIImage::SetCacheFolder(std::filesystem::path folder)
{
    Shared().cacheFolder = std::move(folder);
}

void UrlToUIImage::UseHttpClient(std::shared_ptr<HttpClient> client)
{
    std::lock_guard lock(Shared().poolMutex); // a fetch that ends looks at it
    Shared().client = std::move(client);
}

void UrlToUIImage::StaticCleanup()
{
    Settings& s = Shared();
    std::lock_guard lock(s.poolMutex);
    s.cacheFolder.clear();
    s.client.reset();
    s.idle.clear();
    s.made.clear();
}

Ref<TextureView> UrlToUIImage::ImageUI()
{
    if (!m_ImageUI)
        m_ImageUI = GetComponent<TextureView>();
    return m_ImageUI;
}

// With no argument or a new URL this downloads; with the URL already set it only replays the fade
// of a picture on show. While a download runs, just the url field changes, and DoDownload compares
// it at its end. For example, if B and then C are set while A is being fetched, C follows A and B
// is never requested.
CoroutineHandle UrlToUIImage::DownloadImage(const std::optional<std::string>& newUrl)
{
    if (!newUrl || *newUrl != url) {
        if (newUrl)
            url = *newUrl;
        if (url.empty())
            return nullptr;
        if (!IsDownloading())
            handle = CoroutineMgr::StartCoroutine(DoDownload(url), 0);
        return handle;
    }
    if (fadeInTime > 0 && myDynamicGenSprite && !IsDownloading() && ImageUI()) {
        CoroutineMgr::StopCoroutine(_fade);
        _fade = CoroutineMgr::StartCoroutine(DoFadeIn(ImageUI(), fadeInTime), 0);
    }
    return handle;
}

void UrlToUIImage::Start()
{
    if (!ImageUI())
        L::e(kCategory, "it can't be null!", this);
    if (autoDownload)
        DownloadImage();
}

void UrlToUIImage::OnApplicationQuit()
{
    // A fetch still waiting for its reply must not hold up the quit.
    Settings& s = Shared();
    if (s.client)
        s.client->Shutdown();
    std::lock_guard lock(s.poolMutex);
    // Unlike the idle list, this one also covers clients that a fetch thread is using at the
    // moment.
    for (const auto& weak : s.made)
        if (auto client = weak.lock())
            client->Shutdown();
    s.idle.clear();
}

void UrlToUIImage::OnDestroy()
{
    CoroutineMgr::StopCoroutine(handle);
    CoroutineMgr::StopCoroutine(_fetch); // a stopped download does not stop what it waits for
    UnloadPicture();
}

Routine UrlToUIImage::DoDownload(std::string u)
{
    // Only this download's handle is cleared: a follow-up may have started its own meanwhile.
    const Ref<UrlToUIImage> self = RefOf(*this);
    const CoroutineHandle mine = CoroutineMgr::Current();
    CoroutineMgr::RegisterCleanup(Cleanup([self, mine] {
        if (self && self->handle == mine)
            self->handle = nullptr;
    }));
    // This gives up the old picture's cache entry before the lookup. Reloading the same URL can
    // still hit, because a released entry stays in the cache until a Put evicts it.
    UnloadPicture();
    if (useCache) {
        // forceDownload bypasses only the disk cache: with useCache on, a picture in memory is
        // shown all the same.
        _cache = UrlToImageCache::Inst().Get(u);
        if (_cache) {
            Show(_cache->_texture);
            currentUrl = u;
            onDoneDownloading.Call();
            co_return;
        }
    }
    if (!IsWebUrl(u))
        L::w(kCategory, "Failed to download image2: " + u + " error: only http and https pictures are fetched", this);
    else
        co_yield (_fetch = CoroutineMgr::StartCoroutine(DoFetch(u), 0));
    // Whatever became of it, a URL set meanwhile is shown next.
    handle = nullptr;
    // The handle has to be null by now; otherwise this routine would still count as the running
    // download, and DownloadImage would return its handle without starting the follow-up.
    if (url != u)
        DownloadImage();
}

Routine UrlToUIImage::DoFetch(std::string u)
{
    // An empty path stands for no disk cache and turns off both the read below and the write at
    // the end.
    const std::string path =
        Shared().cacheFolder.empty() ? std::string() : ImageDiskCache::PathFor(Shared().cacheFolder, u);
    Image picture;
    if (!forceDownload && !path.empty() && ImageDiskCache::IsUsable(path, expirationInDays)) {
        auto read = ImageDiskCache::StartRead(path);
        while (!read->isDone.load(std::memory_order_acquire))
            co_yield nullptr;
        // A file that cannot be read or decoded is deleted and the picture stays empty, which
        // sends the routine on to the network instead of ending it.
        if (!read->error.empty()) {
            L::e(kCategory, read->error, this);
            ImageDiskCache::Delete(path);
        } else {
            auto decoding = StartDecode({read->textureData.begin(), read->textureData.end()});
            read = nullptr;
            while (!decoding->done.load(std::memory_order_acquire))
                co_yield nullptr;
            if (picture = std::move(decoding->picture); Undecodable(picture)) {
                L::w(kCategory, "failed to load image: " + path + " " + decoding->refusal, this);
                ImageDiskCache::Delete(path);
                // An 8 x 8 picture counts as undecodable but is not empty. Without this reset the
                // test for fetching below would take it for a good one.
                picture = {};
            } else {
                // Files are written after scaling, so a picture from disk is not scaled again; the
                // fields take its size instead and keep it for later downloads.
                width = picture.Width();
                height = picture.Height();
            }
        }
    }
    const bool fetched = picture.Empty();
    if (fetched) {
        auto fetch = StartFetch(u);
        const float start = Time::time();
        while (!fetch->done.load(std::memory_order_acquire)) {
            // Giving up ends only the wait: the thread runs on until Send returns, and then gives
            // its client back.
            if (Time::time() - start > timeout) {
                L::w(kCategory, "Failed to download image1: " + u + " error: timeout ", this);
                co_return;
            }
            co_yield nullptr;
        }
        const HttpResult& result = fetch->result;
        if (result.outcome != HttpOutcome::Reply || result.status < 200 || result.status >= 300) {
            const std::string error =
                result.outcome == HttpOutcome::Reply ? "HTTP " + std::to_string(result.status) : result.error;
            L::w(kCategory, "Failed to download image2: " + u + " error: " + error, this);
            co_return;
        }
        // The excerpt has to be taken before the next line moves the body away, since result
        // refers to the same object.
        const std::string excerpt = Excerpt(result.body);
        auto decoding = StartDecode(std::move(fetch->result.body));
        while (!decoding->done.load(std::memory_order_acquire))
            co_yield nullptr;
        picture = std::move(decoding->picture);
        if (Undecodable(picture)) {
            const std::string why = decoding->refusal.empty() ? excerpt : excerpt + " (" + decoding->refusal + ")";
            L::w(kCategory, "Failed to download image3: " + u + " error: " + why, this);
            co_return;
        }
        if (NeedsScaling(picture.Width(), picture.Height())) {
            auto scaled = std::make_shared<Image>(std::move(picture));
            // NeedsScaling may just have changed width or height for the aspect ratio, and it
            // returns true only when both are at least 1, as the scaler requires. The routine
            // replaces the image behind the pointer, so the picture is moved in and out again.
            co_yield TextureScaler::HighQualityReduction(scaled, width, height, true);
            picture = std::move(*scaled);
        }
    }
    bool toWrite = fetched;
    auto texture = std::make_shared<Texture>(std::move(picture));
    if (useCache) {
        bool isNew = false;
        auto entry = UrlToImageCache::Inst().Put(u, texture, isNew);
        // The URL may have entered the cache while this fetch ran, for instance through another
        // widget. The cached texture then wins, and this copy is neither shown nor written to
        // disk.
        if (!isNew) {
            texture = entry->_texture;
            toWrite = false;
        }
        // Put has already counted this widget as a holder of the new entry, so one held from
        // before is released to keep a single count per widget.
        if (_cache)
            UrlToImageCache::Inst().Release(_cache);
        _cache = entry;
    }
    Show(texture);
    currentUrl = u;
    onDoneDownloading.Call();
    // A frame passes here so that the picture is on show before EncodePng runs on the main thread.
    // The download counts as running until the write ends, so a URL set in the meantime waits for
    // that too.
    co_yield nullptr;

    if (!toWrite || path.empty())
        co_return;
    std::vector<uint8_t> png = texture->Pixels().EncodePng();
    if (png.empty()) {
        L::e(kCategory, "UrlToImage could not save (tex = null) nextUrl = " + u, this);
        co_return;
    }
    auto write = ImageDiskCache::StartWrite(path, std::move(png));
    const float start = Time::time();
    while (!write->isDone.load(std::memory_order_acquire)) {
        if (Time::time() - start > timeout) {
            L::e(kCategory, "Timed out saving file " + path, this);
            co_return;
        }
        co_yield nullptr;
    }
}

bool UrlToUIImage::NeedsScaling(int pictureWidth, int pictureHeight)
{
    if (width < 1 || height < 1 || resizeOption == ResizeOption::None)
        return false;
    const bool bigger = width < pictureWidth || height < pictureHeight;
    if (resizeOption != ResizeOption::ForceResize && !bigger)
        return false;
    if (resizeOption == ResizeOption::ResizeWhenBiggerWithAspectRatio) {
        // The larger ratio decides, so the result covers the target box rather than fitting inside
        // it. A 400 x 200 picture with a 100 x 100 target has ratios 0.25 and 0.5: height stays
        // 100 and width becomes 100 * 400 / 200 = 200. The 64-bit products keep large sides from
        // overflowing.
        const double rw = double(width) / pictureWidth, rh = double(height) / pictureHeight;
        if (rw > rh)
            height = int(int64_t(width) * pictureHeight / pictureWidth);
        else
            width = int(int64_t(height) * pictureWidth / pictureHeight);
    }
    return width >= 1 && height >= 1;
}

void UrlToUIImage::Show(const std::shared_ptr<Texture>& texture)
{
    myDynamicGenSprite = texture;
    imgTextureWidth = texture->Width();
    Ref<TextureView> view = ImageUI();
    if (!view)
        return;
    view->SetTexture(texture);
    if (setImageWidthHeight) {
        if (auto rect = GetComponent<RectTransform>()) {
            const Rect now = rect->LocalRect();
            // The size delta is corrected by the difference between the texture and the measured
            // rect, not set to the texture's size. A rect measuring 300 wide with a delta of 0
            // gets -180 for a texture 120 wide.
            rect->SetSizeDelta(rect->SizeDelta() +
                               Vec2(float(texture->Width()) - now.w, float(texture->Height()) - now.h));
        }
    }
    // The old fade must stop first, or two routines would write different alphas to the same view.
    CoroutineMgr::StopCoroutine(_fade);
    if (fadeInTime > 0)
        _fade = CoroutineMgr::StartCoroutine(DoFadeIn(view, fadeInTime), 0);
}

Routine UrlToUIImage::DoFadeIn(Ref<TextureView> view, float seconds)
{
    // The colour is read once and written back each frame with a new alpha, so a tint set by
    // others during the fade is overwritten.
    Color color = view->GetColor();
    color.a = 0;
    view->SetColor(color);
    for (float t = 0; t < seconds;) {
        co_yield nullptr;
        // The view may have been destroyed during the yield, so it is tested after each one. With
        // a fade of 0.5 seconds, a first frame of 0.1 gives an alpha of 0.2.
        if (!view)
            co_return;
        t += Time::deltaTime();
        color.a = std::clamp(t / seconds, 0.0f, 1.0f);
        view->SetColor(color);
    }
    color.a = 1;
    view->SetColor(color);
}

void UrlToUIImage::UnloadPicture()
{
    if (!myDynamicGenSprite)
        return;
    if (_cache) {
        UrlToImageCache::Inst().Release(_cache);
        _cache = nullptr;
    }
    myDynamicGenSprite = nullptr;
    // The stored reference is used instead of ImageUI(), so a call from OnDestroy starts no
    // component lookup.
    if (m_ImageUI)
        m_ImageUI->SetTexture(nullptr);
}

} // namespace zb
