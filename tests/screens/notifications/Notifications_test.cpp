// Push registration, launch campaigns, incoming messages and local notifications, played against the
// stand-ins that record what they were given.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "datastore/DeviceID.h"
#include "engine/scene/SceneObject.h"
#include "framework/FrameworkFixture.h"
#include "game/data/RemoteDataMgr.h"
#include "sandbox/notifications/SandboxPush.h"
#include "screens/notifications/LocalNotificationMgr.h"
#include "screens/notifications/PushNotificationMgr.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"

namespace zb {
namespace {

using Language = LocalizationLib::Language;

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Notifications, PauseSchedulesTheTableAndResumeCancelsIt)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    auto& local = game.services().LocalNotifications();
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    game.Step();

    game.engine().SetPaused(true);
    ASSERT_EQ(local.Pending().size(), 5u);
    const double delays[] = {10800, 86400, 1800, 604800, 259200};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(local.Pending()[i].delaySeconds, delays[i]) << i;
    EXPECT_EQ(local.Pending()[0].title, "Zorbenna!");
    EXPECT_EQ(local.Pending()[2].text, "Master, don't forget to deposit your money to the bank.");
    EXPECT_EQ(local.Pending()[0].smallIconColor, 0xFFFFFFFFu);
    const int cancelled = local.Cancellations();

    game.engine().SetPaused(false);
    EXPECT_TRUE(local.Pending().empty());
    EXPECT_EQ(local.Cancellations(), cancelled + 1);
    game.engine().SetPaused(true); // each pause schedules the whole table again
    EXPECT_EQ(local.Pending().size(), 5u);
    game.engine().SetPaused(false);
}

TEST(Notifications, RegistersThePushTokenAndRecordsTheLaunchCampaign)
{
    test::LogCapture log;
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.services().LaunchData()._pushData =
        R"({"pinpoint.campaign.campaign_id":"spring-7","pinpoint.campaign.treatment_id":"t2"})";
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    game.RunFor(1);

    const auto& updates = game.services().PushEndpoints().Updates();
    ASSERT_EQ(updates.size(), 1u);
    const push::EndpointRequest& token = updates[0].request;
    EXPECT_EQ(token.address, game.services().PushMessaging().Token());
    EXPECT_EQ(token.channelType, push::ChannelType::GCM);
    EXPECT_EQ(token.endpointId, DeviceID::Get());
    EXPECT_EQ(token.userId, DeviceID::Get());
    EXPECT_EQ(token.applicationId, "00000000000000000000000000000000");
    EXPECT_EQ(updates[0].identityPoolId, "ap-southeast-1:00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(token.attributes,
              (std::map<std::string, std::vector<std::string>>{{"isDebug", {"false"}}, {"platform", {"android"}}}));
    EXPECT_TRUE(log.Contains("finish: True"));
    EXPECT_FALSE(log.Contains(game.services().PushMessaging().Token())) << "the token is never logged";
    EXPECT_EQ(game.services().LaunchData()._calls,
              std::vector<std::string>{"quorrik.games.service.MessageService.GetPushData"});
    const std::string cloud = Read(game.dataDir() / "cloud_analytics.jsonl");
    EXPECT_NE(cloud.find("spring-7"), std::string::npos);
    EXPECT_NE(cloud.find("t2"), std::string::npos);

    PushNotificationMgr::RegisterEmail("ana@example.com");
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].request.address, "ana@example.com");
    EXPECT_EQ(updates[1].request.channelType, push::ChannelType::EMAIL);
    EXPECT_EQ(updates[1].request.endpointId, DeviceID::Get());
}

TEST(Notifications, MessagesAreLoggedAndHandlersEndWithTheManager)
{
    test::LogCapture log;
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.RunFor(1);
    auto& messaging = game.services().PushMessaging();
    ASSERT_EQ(messaging.Subscribers(), 2u);

    push::Message message{"m-1", push::Notification{"Hello", "Come back"}, "{raw}", {{"gift", "3"}, {"empty", {}}}};
    messaging.Send(message);
    push::Message bare{"m-2", std::nullopt, "", {}};
    messaging.Send(bare);
    for (const char* line : {"tamsel id: m-1", "tamsel title: Hello", "tamsel body: Come back", "tamsel raw: {raw}",
                             "tamsel key: gift => 3", "tamsel key: empty => null", "tamsel notif is null "})
        EXPECT_TRUE(log.Contains(line)) << line;

    Destroy(game.Find("Notifications"));
    game.Step();
    EXPECT_EQ(messaging.Subscribers(), 0u);
    messaging.Send(message); // reaches nobody, and nothing breaks
}

TEST(LocalNotificationTable, TextsFollowTheLanguageAndFallBackToEnglish)
{
    LocalNotificationMgr::NotificationMsg msg;
    msg._title = "Zorbenna!";
    msg._msg = "Bank your coins";
    msg._titleSpanish = "¡Zorbenna!";
    msg._msgSpanish = "Guarda tus monedas";
    msg._msgArabic = "";
    msg._titleSimpChinese = "佐本纳！";
    struct Case {
        Language language;
        const char* title;
        const char* text;
    } cases[] = {
        {Language::Spanish, "¡Zorbenna!", "Guarda tus monedas"},
        {Language::Arabic, "Zorbenna!", "Bank your coins"},
        {Language::SimplifiedChinese, "佐本纳！", "Bank your coins"},
        {Language::TraditionalChinese, "Zorbenna!", "Bank your coins"},
        {Language::None, "Zorbenna!", "Bank your coins"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msg.Title(c.language), c.title) << int(c.language);
        EXPECT_EQ(msg.Message(c.language), c.text) << int(c.language);
    }
}

class LocalNotificationsBeforeLogin : public test::FrameworkTest {};

TEST_F(LocalNotificationsBeforeLogin, APauseWithNoTableOnlyCancelsAndSaysSo)
{
    sandbox::SandboxLocalNotifications local;
    push::Services services;
    services.local = &local;
    push::Install(services);
    SceneObject::Create("Notifications")->AddComponent<LocalNotificationMgr>();
    Step();
    engine->SetPaused(true);
    engine->SetPaused(false);
    EXPECT_EQ(local.Cancellations(), 2);
    EXPECT_TRUE(local.Pending().empty());
    EXPECT_TRUE(log.Contains("the local notification table is not loaded"));
    EXPECT_EQ(NewExceptions(), 0);
    push::Install({});
}

} // namespace
} // namespace zb
