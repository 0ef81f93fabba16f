// The remote image widget against a loopback server: memory cache, disk cache, network, scaling,
// a URL set during a download, failures and the time-out.
#include "ui_services/images/UrlToUIImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <fstream>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextureView.h"
#include "framework/FrameworkFixture.h"
#include "net/LoopbackServer.h"
#include "ui_services/images/ImageDiskCache.h"
#include "ui_services/images/UrlToImageCache.h"

namespace zb {
namespace {

// A real, decodable PNG, so a test can compare the size the widget reports with the size it asked
// for.
std::string Png(int width, int height)
{
    const auto bytes = Image(width, height, Color{0.9f, 0.3f, 0.2f, 1}).EncodePng();
    return {bytes.begin(), bytes.end()};
}

/// 35 bytes that claim a first frame of 12000 x 12000 pixels; a decoder allocates all of them.
std::string GifBomb()
{
    const unsigned char bytes[] = {'G',  'I',  'F',  '8',  '9', 'a', 0xE0, 0x2E, 0xE0, 0x2E, 0x80, 0,
                                   0,    0,    0,    0,    255, 255, 255,  0x2C, 0,    0,    0,    0,
                                   0xE0, 0x2E, 0xE0, 0x2E, 0,   2,   2,    0x4C, 0x01, 0,    0x3B};
    // The length is passed explicitly because the bytes contain zeros, where a plain C string
    // would end.
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

// The handlers run on the server's threads while the test steps the engine, so the values both
// sides use are atomic or guarded by the mutex. Two flags hold back answers: a test decides when
// "/gate.png" succeeds and when "/held.png" fails.
class UrlToUIImageTest : public test::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Some tests write straight into this folder before any download, so it has to exist by
        // then.
        std::filesystem::create_directories(folder);
        UrlToUIImage::SetCacheFolder(folder);
        auto& http = loopback.server();
        // The path decides the picture: "/pic/16x8.png" is answered with 16 x 8 pixels. Each
        // answer adds to hits, which is how a test tells a network fetch from a cache hit.
        http.Get(R"(/pic/(\d+)x(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_content(Png(std::stoi(req.matches[1]), std::stoi(req.matches[2])), "image/png");
        });
        http.Get("/bomb.gif",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content(GifBomb(), "image/gif"); });
        // Claims to be a PNG and arrives without an HTTP error, so the failure has to come from
        // decoding.
        http.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        http.Get("/gate.png", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // The predicate covers a gate opened before the request arrived as well as spurious
            // wake-ups. hits goes up only after the wait, so a request still held back is not
            // counted.
            released.wait(lock, [this] { return open; });
            ++hits;
            res.set_content(Png(20, 20), "image/png");
        });
        http.Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Tells the test that the request has reached the server, so the download is certainly
            // under way.
            held = true;
            released.wait(lock, [this] { return release; });
            res.status = 500;
        });
        loopback.Start();
    }
    void TearDown() override
    {
        {
            // A test may end with a handler still blocked, as the stalled host's does. Both flags
            // are set under the mutex, so no handler goes on waiting.
            std::lock_guard lock(mutex);
            release = open = true;
        }
        released.notify_all();
        FrameworkTest::TearDown();
        UrlToUIImage::StaticCleanup();
        // The memory cache is static and outlives the fixture; without this, one test's pictures
        // would still be there for the next.
        UrlToImageCache::StaticCleanup();
        std::filesystem::remove_all(folder);
    }
    Ref<UrlToUIImage> Widget()
    {
        auto object = SceneObject::Create("Picture");
        object->AddComponent<TextureView>();
        auto image = object->AddComponent<UrlToUIImage>();
        // Switched off before the first frame, so the only downloads are those a test starts with
        // DownloadImage.
        image->autoDownload = false;
        Step();
        return image;
    }
    std::string Url(const std::string& path) const { return loopback.Origin() + path; }
    /// Frames without moving the clock, until the download has ended.
    void Wait(const Ref<UrlToUIImage>& image)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(Frames([&] { return !image->IsDownloading(); }));
    }
    bool Frames(const std::function<bool()>& done)
    {
        // The limit is real time because game time stands still here. A download that never ends
        // gives false after 20 seconds instead of hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            engine->Step();
            std::this_thread::yield();
        }
        return true;
    }
    // The flag stays set, so later requests for "/held.png" fail at once.
    void Release()
    {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

    // The process number keeps test runs that overlap out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zb-pictures-" + std::to_string(::getpid()));
    test::LoopbackServer loopback;
    std::atomic<int> hits{0};
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    bool open = false; ///< lets "/gate.png" answer
    // Atomic because tests poll it between frames without taking the mutex.
    std::atomic<bool> held{false};
};

TEST_F(UrlToUIImageTest, FetchesOnceThenServesFromMemoryAndFromDisk)
{
    const std::string url = Url("/pic/16x8.png");
    auto first = Widget();
    int done = 0;
    first->onDoneDownloading.Add([&] { ++done; });
    first->DownloadImage(url);
    Wait(first);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(first->ImageWidth(), 16);
    EXPECT_EQ(first->CurrentUrl(), url);
    ASSERT_TRUE(first->ImageUI()->GetTexture());
    EXPECT_TRUE(std::filesystem::exists(ImageDiskCache::PathFor(folder, url)));

    auto second = Widget();
    second->DownloadImage(url);
    Wait(second);
    EXPECT_EQ(hits, 1) << "the memory cache serves the second widget";
    auto entry = UrlToImageCache::Inst().Get(url);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->_refCount, 3); // two widgets and this look
    // Get added a holder, so it has to be given back: 3 - 1 for this look - 2 for the destroyed
    // widgets is the 0 expected below.
    UrlToImageCache::Inst().Release(entry);
    Destroy(first->OwnerRef());
    Destroy(second->OwnerRef());
    Step();
    EXPECT_EQ(entry->_refCount, 0);

    // With the memory cache emptied, the file on disk is the only local copy, so hits staying at 1
    // shows that it was read.
    UrlToImageCache::StaticCleanup();
    auto third = Widget();
    third->DownloadImage(url);
    Wait(third);
    EXPECT_EQ(hits, 1) << "the disk cache serves it after the memory cache is gone";
    EXPECT_EQ(third->ImageWidth(), 16);
    EXPECT_EQ(third->height, 8) << "a picture from disk sets the target size";
}

TEST_F(UrlToUIImageTest, AnUndecodableFileIsDeletedAndThePictureFetched)
{
    const std::string url = Url("/pic/12x12.png");
    const std::string path = ImageDiskCache::PathFor(folder, url);
    // A well-formed 8 x 8 PNG, which the widget is nevertheless expected to refuse: the log names
    // the file, and the width of 12 shows that the picture came from the server.
    const std::string tiny = Png(8, 8);
    std::ofstream(path, std::ios::binary) << tiny;
    auto image = Widget();
    image->DownloadImage(url);
    Wait(image);
    EXPECT_TRUE(log.Contains("failed to load image: " + path));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(image->ImageWidth(), 12);
}

TEST_F(UrlToUIImageTest, PicturesShrinkToTheTargetKeepingTheirProportions)
{
    struct Case {
        int w, h;
        int width, height; ///< shown, and the target afterwards
    };
    // The target is 100 x 100 and the picture still covers it after shrinking: 400 x 200 is scaled
    // by max(100/400, 100/200) = 1/2 to 200 x 100, and 200 x 400 becomes 100 x 200. 50 x 40 is not
    // bigger, so it keeps its width and the target keeps its height of 100.
    const Case cases[] = {{400, 200, 200, 100}, {200, 400, 100, 200}, {50, 40, 50, 100}};
    for (const Case& c : cases) {
        auto image = Widget();
        image->resizeOption = UrlToUIImage::ResizeOption::ResizeWhenBiggerWithAspectRatio;
        image->width = 100;
        image->height = 100;
        image->DownloadImage(Url("/pic/" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png"));
        Wait(image);
        EXPECT_EQ(image->ImageWidth(), c.width) << c.w << " x " << c.h;
        EXPECT_EQ(image->height, c.w == 50 ? 100 : c.height) << c.w << " x " << c.h;
    }
}

TEST_F(UrlToUIImageTest, AUrlSetDuringAFailingDownloadIsShownAfterIt)
{
    auto image = Widget();
    const auto first = image->DownloadImage(Url("/held.png"));
    // Without this wait the next calls might come before the first request is really in progress.
    ASSERT_TRUE(Frames([&] { return held.load(); }));
    EXPECT_EQ(image->DownloadImage(Url("/pic/10x10.png")), first) << "nothing starts while one runs";
    image->DownloadImage(Url("/gate.png")); // only the latest counts
    Release();
    // The next download waits at the closed gate, so the widget is sure to be busy when the
    // following check runs, whatever the timing.
    ASSERT_TRUE(Frames([&] { return first.IsDone(); }));
    EXPECT_TRUE(image->IsDownloading()) << "the failed download's clean-up leaves the next one's handle";
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    released.notify_all();
    Wait(image);
    EXPECT_TRUE(log.Contains("Failed to download image2: " + Url("/held.png") + " error: HTTP 500"));
    EXPECT_EQ(image->CurrentUrl(), Url("/gate.png"));
    EXPECT_EQ(image->ImageWidth(), 20);
    // Only "/gate.png" was counted: "/held.png" never adds to hits, and fetching "/pic/10x10.png"
    // would have made it 2.
    EXPECT_EQ(hits, 1) << "the URL set in between was skipped";
}

TEST_F(UrlToUIImageTest, FailuresAreLoggedAndLeaveNoPicture)
{
    auto image = Widget();
    EXPECT_TRUE(image->DownloadImage("").IsNull());
    image->DownloadImage(Url("/garbage.png"));
    Wait(image);
    EXPECT_TRUE(log.Contains("Failed to download image3: " + Url("/garbage.png") + " error: not a picture"));
    // The file does not exist, yet the expected message is about the scheme: the URL is refused
    // before anything looks for a file.
    image->DownloadImage("file://" + (folder / "secret.png").string());
    Wait(image);
    EXPECT_TRUE(log.Contains("only http and https pictures are fetched"));
    EXPECT_FALSE(image->ImageUI()->GetTexture());
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(UrlToUIImageTest, APictureThatClaimsAHugeSizeIsNeverDecoded)
{
    auto image = Widget();
    // At four bytes a pixel, 12000 x 12000 would take 576,000,000 bytes, so the refusal has to
    // rest on the size the header claims.
    image->DownloadImage(Url("/bomb.gif"));
    Wait(image);
    EXPECT_FALSE(image->ImageUI()->GetTexture());
    EXPECT_TRUE(log.Contains("Failed to download image3: " + Url("/bomb.gif") + " error: GIF89a"));
    EXPECT_TRUE(log.Contains("(a GIF of 12000 x 12000 pixels is larger than a picture may be)")) << log.Text();
}

/// Whatever lies in the disk cache where a picture should be, the picture is fetched and shown.
TEST_F(UrlToUIImageTest, ADamagedCacheFileIsDeletedAndThePictureFetched)
{
    const std::string url = Url("/pic/12x12.png");
    const std::string path = ImageDiskCache::PathFor(folder, url);
    // "folder" puts a directory with content in the file's place, which a plain single-file delete
    // cannot remove.
    const char* const states[] = {"empty", "random", "bomb", "huge", "folder"};
    for (const std::string state : states) {
        // The round before stored its fetched picture here and in memory. Both have to go, or the
        // widget would be served from memory and never read the damaged file.
        std::filesystem::remove_all(path);
        UrlToImageCache::StaticCleanup();
        if (state == "folder") {
            std::filesystem::create_directories(std::filesystem::path(path) / "inner");
        } else {
            std::ofstream out(path, std::ios::binary);
            out << (state == "random" ? std::string("\x89PNG\x13\x37 garbage") : state == "bomb" ? GifBomb() : "");
        }
        // The file is grown after the stream has closed: 300 x 1,048,576 is 314,572,800 bytes, the
        // number the log check at the end looks for.
        if (state == "huge")
            std::filesystem::resize_file(path, uintmax_t(300) << 20);
        auto image = Widget();
        image->DownloadImage(url);
        Wait(image);
        EXPECT_EQ(image->ImageWidth(), 12) << state;
        EXPECT_EQ(NewExceptions(), 0) << state;
    }
    EXPECT_TRUE(log.Contains("Failed to load data: " + path + " error: 314572800 bytes is more than"));
}

/// A host that never answers holds only its own widget: the others' pictures come at once.
TEST_F(UrlToUIImageTest, AStalledHostDelaysNoOtherPicture)
{
    auto stalled = Widget();
    stalled->DownloadImage(Url("/held.png"));
    ASSERT_TRUE(Frames([&] { return held.load(); }));
    auto healthy = Widget();
    healthy->DownloadImage(Url("/pic/10x10.png"));
    Wait(healthy);
    EXPECT_EQ(healthy->ImageWidth(), 10);
    // Frames does not move the clock, so the stalled download cannot have timed out while the
    // other one ran.
    EXPECT_TRUE(stalled->IsDownloading());
}

TEST_F(UrlToUIImageTest, AServerThatNeverAnswersTimesOut)
{
    auto image = Widget();
    image->DownloadImage(Url("/held.png"));
    ASSERT_TRUE(Frames([&] { return held.load(); }));
    // 66 x 0.3 is 19.8 seconds, still within the limit; two more steps make 20.4 and pass it. The
    // time-out therefore counts game time, and the test needs no real wait of that length.
    Steps(66, 0.3); // a frame's game time is at most a third of a second
    EXPECT_TRUE(image->IsDownloading());
    Steps(2, 0.3);
    EXPECT_FALSE(image->IsDownloading());
    EXPECT_TRUE(log.Contains("Failed to download image1: " + Url("/held.png") + " error: timeout "));
}

} // namespace
} // namespace zb
