#pragma once
/// UrlToImageCache: the process's memory cache of downloaded pictures, shared by every remote image
/// widget. Entries are counted by their holders; when more than MAX_CACHE are kept, a Put evicts the
/// oldest entry that nobody holds, looking at no more than 5 from the front of the queue. Main
/// thread only.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace zb {

class UrlToImageCache {
public:
    static constexpr int MAX_CACHE = 20;

    struct Data {
        std::string _url;
        std::shared_ptr<Texture> _texture; ///< the picture, shown whole
        int _refCount = 0;
    };

    static UrlToImageCache& Inst();
    /// Forgets the shared instance; the next Inst makes a new one.
    static void StaticCleanup();

    /// The entry of `url`, counting the caller as a holder; null when there is none.
    std::shared_ptr<Data> Get(const std::string& url);
    /// The entry of `url`, made from `texture` when there was none (`isNew`); the caller holds it.
    std::shared_ptr<Data> Put(const std::string& url, std::shared_ptr<Texture> texture, bool& isNew);
    /// The caller stops holding `data`; it stays until a later Put evicts it.
    void Release(const std::shared_ptr<Data>& data);
    /// Forgets every entry.
    void Clear();

    size_t QueueSize() const { return _queue.size(); }

private:
    void EvictOne();

    std::unordered_map<std::string, std::shared_ptr<Data>> _lookup;
    std::deque<std::shared_ptr<Data>> _queue;
};

} // namespace zb
