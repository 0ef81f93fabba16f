/*
 * Keeps entries in a map for lookup by URL and in a queue for eviction order, both sharing the
 * same Data objects. Get and Put raise an entry's count and Release lowers it, so each successful
 * Get or Put needs one Release. Only a Put that overfills the queue evicts.
 */
#include "ui_services/images/UrlToImageCache.h"

#include "platform/Log.h"

namespace zb {
namespace {
std::unique_ptr<UrlToImageCache> g_inst;
} // namespace

UrlToImageCache& UrlToImageCache::Inst()
{
    if (!g_inst)
        g_inst = std::make_unique<UrlToImageCache>();
    return *g_inst;
}

void UrlToImageCache::StaticCleanup()
{
    g_inst.reset();
}

std::shared_ptr<UrlToImageCache::Data> UrlToImageCache::Get(const std::string& url)
{
    const auto found = _lookup.find(url);
    if (found == _lookup.end())
        return nullptr;
    ++found->second->_refCount;
    return found->second;
}

std::shared_ptr<UrlToImageCache::Data> UrlToImageCache::Put(const std::string& url, std::shared_ptr<Texture> texture,
                                                            bool& isNew)
{
    if (auto present = Get(url)) {
        isNew = false;
        return present;
    }
    isNew = true;
    auto data = std::make_shared<Data>(Data{url, std::move(texture), 1});
    _lookup.emplace(url, data);
    _queue.push_back(data);
    if (int(_queue.size()) > MAX_CACHE)
        EvictOne();
    return data;
}

void UrlToImageCache::EvictOne()
{
    // An entry still held moves to the back, so the next call starts with others. When the first
    // five are all held, nothing is dropped and the queue stays above MAX_CACHE.
    for (int look = 0; look < 5; ++look) {
        std::shared_ptr<Data> front = _queue.front();
        _queue.pop_front();
        if (front->_refCount == 0) {
            _lookup.erase(front->_url);
            front->_texture.reset();
            return;
        }
        _queue.push_back(std::move(front));
    }
}

void UrlToImageCache::Release(const std::shared_ptr<Data>& data)
{
    if (--data->_refCount < 0)
        Log::Error("UrlToImage", "refCount mismatch");
}

void UrlToImageCache::Clear()
{
    _lookup.clear();
    _queue.clear();
}

} // namespace zb
