/*
 * Pins down how the in-memory picture cache counts holders and chooses what to drop. Put and a
 * successful Get each add one holder, Release takes one away, and a full queue gives up an old
 * entry only if nobody holds it. Each test builds its own cache, so no counts carry over.
 */
#include "ui_services/images/UrlToImageCache.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

std::shared_ptr<Texture> Picture()
{
    return std::make_shared<Texture>(Image(2, 2));
}

std::string Url(int i)
{
    return "http://127.0.0.1/p/" + std::to_string(i) + ".png";
}

TEST(UrlToImageCache, CountsHoldersAndSharesEntries)
{
    UrlToImageCache cache;
    bool isNew = false;
    auto first = cache.Put(Url(1), Picture(), isNew);
    EXPECT_TRUE(isNew);
    auto second = cache.Get(Url(1));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->_refCount, 2);
    auto third = cache.Put(Url(1), Picture(), isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(third, first);
    EXPECT_EQ(first->_refCount, 3);
    EXPECT_EQ(cache.Get(Url(2)), nullptr);
    // Four releases for three holders: 3, 2, 1, 0, then -1.
    for (int i = 0; i < 4; ++i)
        cache.Release(first);
    EXPECT_EQ(first->_refCount, -1); // logged, left as it is
}

TEST(UrlToImageCache, EvictsTheOldestUnheldEntry)
{
    UrlToImageCache cache;
    bool isNew = false;
    std::vector<std::shared_ptr<UrlToImageCache::Data>> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back(cache.Put(Url(i), Picture(), isNew));
    for (int i = 1; i < 20; ++i)
        cache.Release(entries[size_t(i)]); // entry 0 stays held
    // Entry 0 is the oldest but held, so entry 1 goes instead: 21 - 1 leaves 20.
    cache.Put(Url(20), Picture(), isNew);
    EXPECT_EQ(cache.QueueSize(), 20u);
    EXPECT_NE(cache.Get(Url(0)), nullptr); // held: moved to the back
    EXPECT_EQ(cache.Get(Url(1)), nullptr); // the oldest unheld one went
    EXPECT_EQ(entries[1]->_texture, nullptr);
}

TEST(UrlToImageCache, KeepsAllWhenTheFiveOldestAreHeld)
{
    UrlToImageCache cache;
    bool isNew = false;
    for (int i = 0; i < 20; ++i) {
        auto entry = cache.Put(Url(i), Picture(), isNew);
        // Entries 0 to 4 stay held. The next Put meets those five first and drops nothing, though
        // unheld ones wait behind them.
        if (i >= 5)
            cache.Release(entry);
    }
    cache.Put(Url(20), Picture(), isNew);
    EXPECT_EQ(cache.QueueSize(), 21u);
    for (int i = 0; i <= 20; ++i)
        EXPECT_NE(cache.Get(Url(i)), nullptr) << i;
}

} // namespace
} // namespace zb
