// The analytics manager against the two file stand-ins: the default parameters and attributes
// before and after login, the verbosity filter, sessions, the failures that are dropped or warned
// about, and the geo lookup against a loopback server.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "net/NetFixture.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/KeyValueSettings.h"
#include "sandbox/analytics/FileAnalytics.h"
#include "ui_services/GameCoreServices.h"

namespace zb {
namespace {

// A game core whose facts a test can change while the manager runs. GameConfig returns the address
// of the member, so a changed level can be seen at the next read.
struct FakeGameCore : GameCoreServices {
    bool loginDone = true;
    GameConfigFacts config;
    // The four numbers differ so that a mix-up shows: the first two come out as "100:5" under sc
    // and the last two as "7:3" under hc.
    PlayerFacts player{100, 5, 7, 3};
    bool IsLoginDone() const override { return loginDone; }
    const GameConfigFacts* GameConfig() const override { return &config; }
    PlayerFacts Player() const override { return player; }
};

// Reads the whole file again at each call, so a test sees what has been written so far. A file
// that does not exist gives an empty list, which the tests that delete files or expect no events
// can rely on; a line that is not JSON throws.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsTest : public test::NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        std::filesystem::create_directories(folder);
        engineService = std::make_unique<sandbox::FileEngineAnalytics>(folder / "engine.jsonl");
        cloudService = std::make_unique<sandbox::FileCloudAnalytics>(folder / "cloud.jsonl");
    }
    // The game core goes first, because it is a local of the test body and no longer exists here.
    // The manager's static state goes next, while the services it points to, members of this
    // fixture, are still alive.
    void TearDown() override
    {
        GameCoreServices::Install(nullptr);
        AnalyticsMgr::StaticCleanup();
        NetTest::TearDown();
    }
    // Passes plain pointers to fixture members, so ownership stays with the fixture. Called
    // without arguments it supplies no HTTP client; only the geo lookup test gives one.
    void Configure(std::shared_ptr<HttpClient> http = nullptr, std::string geoUrl = {})
    {
        AnalyticsServices services;
        services.engine = engineService.get();
        services.cloud = cloudService.get();
        services.settings = &settings;
        services.http = std::move(http);
        services.geoLookupUrl = std::move(geoUrl);
        AnalyticsMgr::Configure(std::move(services));
    }
    /// A manager in the scene, started.
    Ref<AnalyticsMgr> StartManager()
    {
        auto manager = SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
        // The component starts in this step, not in AddComponent. The session and system events
        // are therefore in the files when this returns.
        Step();
        return manager;
    }
    std::vector<nlohmann::json> Engine() const { return Lines(folder / "engine.jsonl"); }
    std::vector<nlohmann::json> Cloud() const { return Lines(folder / "cloud.jsonl"); }
    std::vector<std::string> EngineNames() const
    {
        std::vector<std::string> names;
        for (const auto& line : Engine())
            names.push_back(line["name"]);
        return names;
    }
    // Joins type and event_name so that the cloud's list can be compared with the engine's names.
    // It needs an event_name on each line; the push campaign test, whose events have none, reads
    // Cloud() itself.
    std::vector<std::string> CloudNames() const
    {
        std::vector<std::string> names;
        for (const auto& line : Cloud())
            names.push_back(line["type"].get<std::string>() + ":" +
                            line["attributes"]["event_name"].get<std::string>());
        return names;
    }

    // gtest builds a new fixture for each test, so a test that does not want the first run event
    // has to set __playedBefore itself.
    KeyValueSettings settings;
    std::unique_ptr<sandbox::FileEngineAnalytics> engineService;
    std::unique_ptr<sandbox::FileCloudAnalytics> cloudService;
};

TEST_F(AnalyticsTest, StartsASessionAndReportsTheDeviceAndTheFirstRunBeforeLogin)
{
    Configure();
    clock.Advance(59.5);                   // the fixture's clock starts at 2026-01-01 00:00:00 UTC
    AnalyticsMgr::LogHUDEvent(1, "early"); // no manager yet
    auto manager = StartManager();
    // An event logged without a manager still goes to both services and comes first; the manager's
    // own three follow in this order.
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"hud:early", "session:start", "system:info", "ftue:boot"}));
    EXPECT_EQ(CloudNames(), (std::vector<std::string>{"hud:early", "session:start", "system:info", "ftue:boot"}));
    EXPECT_EQ(settings.GetInt("__playedBefore"), 1);

    const auto engine = Engine();
    // Compares the whole object, so a default parameter added or renamed fails here. The time
    // shows that fractions are cut, not rounded: 59.5 seconds give 00:00:59.
    EXPECT_EQ(engine[1]["parameters"],
              nlohmann::json::parse(R"({"event_time":"2026-01-01 00:00:59","user_id":")" + DeviceID::Get() +
                                    R"(","app_version":"0.1.0","sc":"","hc":""})"));
    EXPECT_EQ(engine[1]["user_id"], DeviceID::Get());
    EXPECT_EQ(engine[2]["parameters"]["arg1"], "android");
    // The engine receives this as a number; further down the cloud has the same value as the text
    // "-1".
    EXPECT_EQ(engine[3]["parameters"]["int0"], -1);

    const auto cloud = Cloud();
    EXPECT_EQ(cloud[0]["attributes"]["session_id"], "") << "logged before the manager started";
    const auto& start = cloud[1]["attributes"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : start.items())
        keys.push_back(key);
    // The count pins the set of attributes: one more or one less fails even if no check names it.
    EXPECT_EQ(keys.size(), 15u);
    EXPECT_EQ(start["session_id"], manager->SessionId());
    EXPECT_EQ(manager->SessionId().size(), 36u);
    EXPECT_EQ(start["event_day"], "2026-01-01");
    EXPECT_EQ(start["event_time"], "2026-01-01 00:00:59");
    // Without a logged-in player there are no balances to read, and -111 is sent in their place.
    // The test after login finds the real numbers in the same attributes.
    for (const char* balance : {"sc_bank", "sc_chest", "gems", "tickets"})
        EXPECT_EQ(start[balance], "-111") << balance;
    EXPECT_EQ(start["country"], "");
    EXPECT_EQ(start["isDebug"], "false");
    // Each event has its own guid, unlike the session id, which the events of one session share.
    EXPECT_NE(cloud[1]["attributes"]["guid"], cloud[2]["attributes"]["guid"]);
    EXPECT_EQ(cloud[3]["attributes"]["int0"], "-1");
    EXPECT_EQ(cloud[1]["app"], "00000000000000000000000000000000");
}

TEST_F(AnalyticsTest, APlayerWhoPlayedBeforeGetsNoFirstRunEvent)
{
    // The flag holds back ftue:boot alone; the session and system events are still sent.
    settings.SetInt("__playedBefore", 1);
    Configure();
    StartManager();
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"session:start", "system:info"}));
}

TEST_F(AnalyticsTest, AfterLoginTheConfiguredLevelFiltersEngineEventsOnly)
{
    settings.SetInt("__playedBefore", 1);
    Configure();
    FakeGameCore game;
    GameCoreServices::Install(&game);
    StartManager();
    // Drops the events of the start, so that the lists and indexes below begin with the first
    // event logged here.
    std::filesystem::remove(folder / "engine.jsonl");
    std::filesystem::remove(folder / "cloud.jsonl");
    // Of the four events logged from here on, the engine receives only bc:gems while the cloud
    // receives all of them. The level therefore filters one service and must not be applied ahead
    // of both.
    AnalyticsMgr::LogIapEvent("purchased", "gems_1", "t-1", "ok", "trace", 199);
    AnalyticsMgr::LogBalanceChange("coins", -50, "shop", "runner");
    // The missing text reaches the two services differently: null for the engine, an empty text
    // for the cloud.
    AnalyticsMgr::LogBalanceChange("gems", 10, std::nullopt, "video");
    game.config.analytics_verbose_level = 3; // cached: a later configuration does not count
    AnalyticsMgr::LogHUDEvent(3, "quests");
    EXPECT_EQ(EngineNames(), std::vector<std::string>{"bc:gems"});
    EXPECT_EQ(CloudNames(), (std::vector<std::string>{"iap_details:purchased", "bc:coins", "bc:gems", "hud:quests"}));
    const auto engine = Engine()[0]["parameters"];
    EXPECT_EQ(engine["sc"], "100:5");
    EXPECT_EQ(engine["hc"], "7:3");
    EXPECT_TRUE(engine["arg0"].is_null()) << "a null text stays null for the engine";
    EXPECT_EQ(engine["int0"], 10);
    const auto cloud = Cloud();
    EXPECT_EQ(cloud[0]["attributes"]["arg2"], "ok");
    EXPECT_EQ(cloud[0]["attributes"]["int0"], "199");
    EXPECT_FALSE(cloud[0]["attributes"].contains("arg3")) << "the stack trace is not sent";
    EXPECT_EQ(cloud[2]["attributes"]["arg0"], "") << "and empty for the cloud";
    EXPECT_EQ(cloud[2]["attributes"]["sc_bank"], "100");
    EXPECT_EQ(cloud[2]["attributes"]["sc_chest"], "5");
}

TEST_F(AnalyticsTest, AConfiguredLevelOfMinusOneLetsEverythingThroughAndIsReadAgain)
{
    settings.SetInt("__playedBefore", 1);
    Configure();
    FakeGameCore game;
    // While the level is -1 nothing is filtered and the value is not kept, so the change to 1
    // below takes effect. Level 3 passes at first; then 2 is above the limit and dropped, and 1
    // passes.
    game.config.analytics_verbose_level = -1;
    GameCoreServices::Install(&game);
    StartManager();
    AnalyticsMgr::LogHUDEvent(3, "a");
    game.config.analytics_verbose_level = 1;
    AnalyticsMgr::LogHUDEvent(2, "b");
    AnalyticsMgr::LogHUDEvent(1, "c");
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"session:start", "system:info", "hud:a", "hud:c"}));
}

TEST_F(AnalyticsTest, AResumeAfterMoreThanFiveMinutesStartsANewSession)
{
    settings.SetInt("__playedBefore", 1);
    Configure();
    auto manager = StartManager();
    const std::string first = manager->SessionId();
    engine->SetPaused(true);
    clock.Advance(300);
    engine->SetPaused(false);
    // The limit itself still belongs to the old session: 300 seconds keep the id and 300.5 replace
    // it.
    EXPECT_EQ(manager->SessionId(), first) << "exactly 300 s keeps the session";
    engine->SetPaused(true);
    clock.Advance(300.5);
    engine->SetPaused(false);
    EXPECT_NE(manager->SessionId(), first);
    // Both pauses leave an end and a start event, although only the second changes the id. The
    // events alone do not show whether the session is a new one.
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"session:start", "system:info", "session:end", "session:start",
                                                       "session:end", "session:start"}));
    // The new id is already on the start event, so it has to be made before that event is logged.
    EXPECT_EQ(Cloud().back()["attributes"]["session_id"], manager->SessionId());
}

TEST_F(AnalyticsTest, RefusalsAreWarnedAboutAndCloudFailuresDropped)
{
    settings.SetInt("__playedBefore", 1);
    Configure();
    StartManager();
    // The two services fail independently: a refusal by the engine is warned about and does not
    // hold back the cloud event.
    engineService->Refuse(AnalyticsResult::TooManyRequests);
    AnalyticsMgr::LogHUDEvent(1, "refused");
    EXPECT_TRUE(log.Contains("analytics error: TooManyRequests"));
    EXPECT_EQ(CloudNames().back(), "hud:refused") << "the cloud event still goes";

    cloudService->FailRecording(true);
    AnalyticsMgr::LogHUDEvent(1, "unrecorded");
    cloudService->FailRecording(false);
    AnalyticsMgr::StaticCleanup(); // the client is made anew, and now fails
    Configure();
    cloudService->FailCredentials(true);
    AnalyticsMgr::LogHUDEvent(1, "no credentials");
    EXPECT_EQ(EngineNames().back(), "hud:no credentials");
    // Covers both failures at once: neither "unrecorded" nor "no credentials" was written after
    // the refused event.
    EXPECT_EQ(CloudNames().back(), "hud:refused");
    EXPECT_EQ(NewExceptions(), 0);

    auto second = SceneObject::Create("SecondAnalyticsMgr");
    second->AddComponent<AnalyticsMgr>();
    // The second manager warns and removes its own object, after which the reference to that
    // object tests false.
    Steps(2);
    EXPECT_TRUE(log.Contains("multiple instances of AnalyticsMgr"));
    EXPECT_FALSE(second);
}

TEST_F(AnalyticsTest, PushCampaignsAndTheCountReport)
{
    Configure();
    // An empty argument adds no keys: this event has no attributes, and the next has none for its
    // middle argument. Each id that is given appears under four keys, so two ids make eight.
    AnalyticsMgr::SendPinpointPushCampaign("", "", "");
    AnalyticsMgr::SendPinpointPushCampaign("c1", "", "t1");
    const auto cloud = Cloud();
    ASSERT_EQ(cloud.size(), 2u);
    EXPECT_EQ(cloud[0]["type"], "_session.start");
    EXPECT_TRUE(cloud[0]["attributes"].empty());
    EXPECT_EQ(cloud[0]["session"]["id"].get<std::string>().size(), 36u);
    EXPECT_EQ(cloud[1]["attributes"], nlohmann::json::parse(R"({"campaign_id":"c1",
        "pinpoint.campaign.campaign_id":"c1","_campaign_id":"c1","_pinpoint.campaign.campaign_id":"c1",
        "treatment_id":"t1","pinpoint.campaign.treatment_id":"t1","_treatment_id":"t1",
        "_pinpoint.campaign.treatment_id":"t1"})"));
    // Campaigns go to the cloud only, and no manager is needed to send them.
    EXPECT_TRUE(Engine().empty());

    auto manager = StartManager();
    manager->Print();
    EXPECT_TRUE(log.Contains("total: 0\\n")); // the log writes each message on one line
    // Filled by hand, with b first. The report must add up 2 + 5 = 7 and still list a before b.
    manager->_checker["b"] = {2, "b"};
    manager->_checker["a"] = {5, "a"};
    manager->Print();
    EXPECT_TRUE(log.Contains("total: 7\\na : 5\\nb : 2\\n"));
}

TEST_F(AnalyticsTest, TheGeoLookupFillsTheLocation)
{
    // A row with a country is finished when the manager has it; a row without one is finished when
    // its logged text appears.
    struct Case {
        int status;
        std::string body;
        std::string logged;
        std::string country;
    };
    // In the second row the city is a number: it is left empty while the country still counts. The
    // log keeps the texts of earlier rows, so the 404 row must stay ahead of the empty body, whose
    // longer message contains the 404 row's text and would satisfy its wait.
    const Case cases[] = {
        {200, R"({"countryCode":"NZ","city":"Wellington","region":"WGN","query":"127.0.0.1"})", "", "NZ"},
        {200, R"({"countryCode":"NZ","city":7})", "", "NZ"},
        {404, "nope", "failed to get region info", ""},
        {200, "", "failed to get region info empty", ""},
        {200, "[1,2]", "not a JSON object", ""},
        {200, "{\"countryCode\":", "not JSON", ""},
    };
    size_t next = 0;
    // Serves the row that next points to at the time of the request. The index may therefore move
    // on only after the lookup of the current row has been answered, which the wait in the loop
    // ensures.
    loopback.server().Get("/json", [&](const httplib::Request&, httplib::Response& response) {
        const Case& c = cases[next];
        response.status = c.status;
        response.set_content(c.body, "application/json");
    });
    loopback.Start();
    settings.SetInt("__playedBefore", 1);
    for (; next < std::size(cases); ++next) {
        const Case& c = cases[next];
        Configure(MakeCurlHttpClient(), loopback.Origin() + "/json");
        // Removed so that the last line of the file can only come from this row's manager.
        std::filesystem::remove(folder / "cloud.jsonl");
        auto manager = StartManager();
        ASSERT_TRUE(FramesUntil([&] {
            return !c.country.empty() ? !manager->CountryCode().empty() : log.Contains(c.logged);
        })) << c.body;
        EXPECT_EQ(manager->CountryCode(), c.country) << c.body;
        if (!c.country.empty()) {
            EXPECT_EQ(CloudNames().back(), "user:region");
            EXPECT_EQ(Cloud().back()["attributes"]["country"], "NZ");
            EXPECT_EQ(Cloud().back()["attributes"]["city"], next == 0 ? "Wellington" : "");
        }
        // The manager must be gone before the next row makes another, which would otherwise count
        // as a second instance.
        Destroy(manager->OwnerRef());
        Step();
    }
    EXPECT_EQ(NewExceptions(), 0);
}

} // namespace
} // namespace zb
