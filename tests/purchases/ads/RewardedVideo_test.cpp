// Rewarded videos as the game plays them: the ad manager over the desktop's sample video, watched,
// skipped, refused and cut short.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "framework/routines/CoroutineMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "game/startup/ReloaderMain.h"
#include "game/startup/StartUpLoading.h"
#include "purchases/ads/AdMgr.h"
#include "sandbox/video/SandboxVideo.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"

namespace zb {
namespace {

/// The ad events of the cloud analytics file, as "name:location".
std::vector<std::string> AdEvents(const test::GameDriver& game)
{
    std::vector<std::string> events;
    std::ifstream in(game.dataDir() / "cloud_analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // Each line is a JSON document of its own; parse throws on a line that is cut off, which
        // fails the test.
        const auto event = nlohmann::json::parse(line);
        // `event` is const, so a missing key is not inserted and must not be read; the attributes
        // are therefore touched only once the type is known to be "ad".
        if (event["type"] == "ad")
            events.push_back(event["attributes"]["event_name"].get<std::string>() + ":" +
                             event["attributes"]["arg0"].get<std::string>());
    }
    return events;
}

struct Started {
    CoroutineHandle handle;
    // An empty optional means the listener has not been called yet, which is different from being
    // told Failed. It is shared so that the listener can still write to it after this struct has
    // been copied or moved.
    std::shared_ptr<std::optional<ShowResult>> told = std::make_shared<std::optional<ShowResult>>();
};

Started Play(const std::string& location)
{
    Started s;
    // The listener may run before ShowAd returns, so it captures `told` and not the handle, which
    // has no value yet at that moment.
    s.handle = AdMgr::Inst()->ShowAd(location, [told = s.told](ShowResult r, std::exception_ptr) { *told = r; });
    return s;
}

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.Step();
        // Inst() is tested first because the loading screen may not exist yet in the first steps.
        ASSERT_TRUE(game.RunUntilServed([] { return StartUpLoading::Inst() && !StartUpLoading::Inst()->IsActive(); }));
        ASSERT_TRUE(AdMgr::Inst()->IsReady());
    }

    // Must stay above `game`, which takes its data folder from it; members are destroyed in
    // reverse order, so the game is gone before the folder is.
    test::TempFolder folder;
    test::GameDriver game{{.dataDir = folder.StoryTold().path()}};
};

TEST_F(RewardedVideoTest, WatchedToTheEndTheCardCountsDownAndItsCloseReportsFinished)
{
    Started video = Play("ticket_shop");
    ASSERT_FALSE(video.handle.IsNull());
    game.Step();
    EXPECT_TRUE(game.ShowsText("5"));
    EXPECT_FALSE(game.Find("VideoClose")) << "no close before the end";
    EXPECT_FALSE(AdMgr::Inst()->IsReady()) << "one video at a time";
    // The countdown shows whole seconds rounded up: 5 - 2.2 leaves 2.8, shown as 3. Three more
    // seconds take it past the end, where the close button appears.
    game.RunFor(2.2);
    EXPECT_TRUE(game.ShowsText("3"));
    game.RunFor(3);
    ASSERT_TRUE(game.Tap("VideoClose"));
    // The tap only marks the card; the waiting routine notices it in the next step and then
    // finishes.
    game.Step();
    ASSERT_TRUE(video.handle.IsDone());
    EXPECT_EQ(video.handle.Result<ShowResult>(), ShowResult::Finished);
    EXPECT_EQ(*video.told, ShowResult::Finished);
    EXPECT_FALSE(game.Find("SandboxVideo"));
    EXPECT_EQ(AdEvents(game), (std::vector<std::string>{"start:ticket_shop", "complete:ticket_shop"}));
    EXPECT_FALSE(AdMgr::Inst()->IsReady()) << "the next video is loading";
    game.RunFor(sandbox::SandboxVideo::kDefaultLoadSeconds + 0.1);
    EXPECT_TRUE(AdMgr::Inst()->IsReady());
}

TEST_F(RewardedVideoTest, SkippedReportsSkippedAndLogsACancel)
{
    Started video = Play("speed_bonus");
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("VideoSkip"));
    game.Step();
    ASSERT_TRUE(video.handle.IsDone());
    EXPECT_EQ(video.handle.Result<ShowResult>(), ShowResult::Skipped);
    EXPECT_EQ(*video.told, ShowResult::Skipped);
    // A skipped video still logs its start, but the second event is a cancel and not a complete.
    EXPECT_EQ(AdEvents(game), (std::vector<std::string>{"start:speed_bonus", "cancel:speed_bonus"}));
}

TEST_F(RewardedVideoTest, ARequestWithNoVideoReadyOrOnePlayingFailsAtOnce)
{
    Started first = Play("ufo");
    Started second = Play("offline_bonus");
    EXPECT_TRUE(second.handle.IsNull());
    EXPECT_EQ(*second.told, ShowResult::Failed) << "told before ShowAd returned";
    // The refused request must not disturb the running video, whose listener has heard nothing so
    // far.
    EXPECT_FALSE(first.told->has_value());
    game.Step();
    ASSERT_TRUE(game.Tap("VideoSkip"));
    game.Step();

    // The first video was skipped above, so this request is refused because no video is available
    // and not because one is playing.
    game.video().SetAvailable(false);
    Started none = Play("ticket_shop");
    EXPECT_TRUE(none.handle.IsNull());
    EXPECT_EQ(*none.told, ShowResult::Failed);
    EXPECT_TRUE(AdMgr::Inst()->ShowAd("debug", nullptr).IsNull()) << "no listener is fine";
    // Only the last four events are compared, since the two earlier requests logged theirs too. A
    // refused request still logs a start and a cancel.
    const std::vector<std::string> events = AdEvents(game);
    EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
              (std::vector<std::string>{"start:ticket_shop", "cancel:ticket_shop", "start:debug", "cancel:debug"}));
}

TEST_F(RewardedVideoTest, AVideoCutShortReportsFailed)
{
    // A scripted failure and a stopped routine end as Failed; a reload takes the card away.
    game.video().SetLoadSeconds(0);
    // Applies to one video only; the next one plays normally again.
    game.video().ScriptNext(ShowResult::Failed);
    Started scripted = Play("ticket_shop");
    game.RunFor(0.2);
    EXPECT_EQ(scripted.handle.Result<ShowResult>(), ShowResult::Failed);

    Started stopped = Play("ticket_shop");
    // The listener hears Failed during this call, with no game step in between.
    CoroutineMgr::StopCoroutine(stopped.handle);
    EXPECT_EQ(*stopped.told, ShowResult::Failed);
    game.Step();
    // Stopping the routine does not remove the card, so it has to be skipped here to free the
    // package for the next request.
    ASSERT_TRUE(game.Tap("VideoSkip")) << "the package's card plays on by itself";
    game.Step();

    // A reload drops every routine unfinished; the card goes with the scene and the next scene's
    // manager finds the package free again.
    Started reloaded = Play("ticket_shop");
    game.Step();
    ReloaderMain::Reload();
    game.RunFor(0.5);
    EXPECT_TRUE(reloaded.handle.WasDropped());
    EXPECT_FALSE(game.Find("SandboxVideo"));
    // The new scene's manager may not exist yet, so Inst() is tested before it is used.
    ASSERT_TRUE(game.RunUntilServed([] { return AdMgr::Inst() && AdMgr::Inst()->IsReady(); }));
}

} // namespace
} // namespace zb
