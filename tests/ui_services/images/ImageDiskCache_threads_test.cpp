/*
 * Checks how the disk cache names its files, when it treats them as expired, and how it reads and
 * writes them on threads. A virtual clock decides a file's age, and the tests move the file's
 * write time instead of waiting. Threaded calls return a shared record whose isDone flag must be
 * seen set before its other fields are read.
 */
#include "ui_services/images/ImageDiskCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/Clock.h"

namespace zb {
namespace {

class ImageDiskCacheTest : public testing::Test {
protected:
    // The process id keeps test processes that run at once out of each other's files.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zb-images-" + std::to_string(::getpid()));
    VirtualClock clock;

    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        Clock::Install(&clock);
    }
    void TearDown() override
    {
        // The clock is a member of the fixture, so it is uninstalled before the fixture goes.
        Clock::Install(nullptr);
        std::filesystem::remove_all(folder);
    }
    /// Sets a file's write time to `hours` before the virtual clock's now.
    void Age(const std::string& path, double hours)
    {
        using namespace std::chrono;
        // File times may count from another epoch than Unix time, hence the conversion below. An
        // age of 167 hours is 601,200,000 ms.
        const auto written = sys_time<milliseconds>(milliseconds(clock.UnixMillis() - int64_t(hours * 3'600'000)));
        std::filesystem::last_write_time(path, file_clock::from_sys(written));
    }
    static void Wait(const ImageDiskCache::ThreadData& data)
    {
        // The acquire order keeps the later reads of error and textureData from moving ahead of
        // the flag.
        while (!data.isDone.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
};

TEST_F(ImageDiskCacheTest, NamesFilesByTheUrlsDigest)
{
    EXPECT_EQ(ImageDiskCache::PathFor(folder, "https://127.0.0.1/news/1.png"),
              (folder / "UrlToUIImage_0f80344fa07f4231e8c3904a36824481.png").string());
}

TEST_F(ImageDiskCacheTest, UsesFilesYoungerThanTheExpiry)
{
    const std::string path = ImageDiskCache::PathFor(folder, "u");
    EXPECT_FALSE(ImageDiskCache::IsUsable(path, 7));
    EXPECT_FALSE(ImageDiskCache::IsUsable("", 0));
    std::ofstream(path) << "png";
    struct Case {
        double hours;
        int days;
        bool usable;
    };
    // Seven days are 168 hours: 167 is still usable, exactly 168 is not. An expiry of 0 days means
    // that a file never expires.
    for (const Case& c : {Case{6 * 24 + 23, 7, true}, Case{7 * 24, 7, false}, Case{100 * 24, 0, true}}) {
        Age(path, c.hours);
        EXPECT_EQ(ImageDiskCache::IsUsable(path, c.days), c.usable) << c.hours << " h, " << c.days << " days";
    }
}

TEST_F(ImageDiskCacheTest, WritesAndReadsOnThreadsOfTheirOwn)
{
    const std::string path = ImageDiskCache::PathFor(folder, "picture");
    auto write = ImageDiskCache::StartWrite(path, {1, 2, 3});
    auto read = ImageDiskCache::StartRead(path); // waits for the write's lock, or finds no file yet
    Wait(*write);
    Wait(*read);
    EXPECT_TRUE(write->error.empty());
    // The read may have won the race, so an error or no data is accepted too.
    if (read->error.empty() && !read->textureData.empty())
        EXPECT_EQ(read->textureData, (std::vector<uint8_t>{1, 2, 3})); // never half a file
    auto again = ImageDiskCache::StartRead(path);
    Wait(*again);
    EXPECT_EQ(again->textureData, (std::vector<uint8_t>{1, 2, 3}));
    ImageDiskCache::Delete(path);
    auto missing = ImageDiskCache::StartRead(path);
    Wait(*missing);
    EXPECT_EQ(missing->error, "Failed to load data: " + path + " error: cannot read the file");
    // The parent folders do not exist; the failure comes back in the record, not as an exception.
    auto unwritable = ImageDiskCache::StartWrite((folder / "no" / "such" / "x.png").string(), {1});
    Wait(*unwritable);
    EXPECT_FALSE(unwritable->error.empty());
}

} // namespace
} // namespace zb
