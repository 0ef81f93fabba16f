// In Arabic each row runs from the right, as its words do: the parts of the shop's rows, the inbox's
// tabs and messages and the reward dialog's rows stand in mirrored order, and a locked level's "???" aligns with
// the words around it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/MessageModel.h"
#include "screens/inbox/Inbox.h"
#include "screens/inbox/MessageEntry.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

float MiddleX(const SceneObject& root, const std::string& path)
{
    const Transform* part = root.transform().Find(path);
    EXPECT_TRUE(part) << path;
    return part ? part->Owner().GetComponent<RectTransform>()->ScreenRect().Center().x : 0;
}

/// The parts of a row from the left of the screen to its right.
std::vector<float> Xs(const SceneObject& root, const std::vector<std::string>& paths)
{
    std::vector<float> xs;
    for (const std::string& path : paths)
        xs.push_back(MiddleX(root, path));
    return xs;
}

bool RunsFromTheRight(const std::vector<float>& xs)
{
    return std::is_sorted(xs.rbegin(), xs.rend());
}

/// The space between a text's last glyph and the right edge of its box, in points.
float GapAtTheRight(const Text& text)
{
    float right = 0;
    for (const PlacedGlyph& glyph : text.Layout()->glyphs)
        right = std::max(right, glyph.rect.x + glyph.rect.w);
    return text.Owner().GetComponent<RectTransform>()->ScreenRect().w - right;
}

TEST(RightToLeftRows, InArabicEachRowRunsFromTheRight)
{
    const test::TempFolder folder;
    test::ServerAssets assets(folder.path());
    assets.Config({{"shop_unlock_level", 0}, {"quests_unlock_level", 0}}).NoDailyRewards();
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .serverAssets = assets.path(), .language = "ar"});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    game.RunFor(1);

    // The shop: the runner at the right, its level and name, the price at the left.
    ASSERT_TRUE(game.Tap("ShopButton"));
    game.RunFor(1);
    int locked = 0;
    for (const auto& row : NomletShop::Inst()->_scrollView->GetComponent<ScrollView>()->Content()->Owner().Children()) {
        if (!row->ActiveSelf())
            continue;
        EXPECT_TRUE(RunsFromTheRight(Xs(*row, {"Plate", "Info/Level"}))) << "a shop row";
        const Ref<Text> name = row->transform().Find("Info/Name")->Owner().GetComponent<Text>();
        if (name->GetText() == "???") {
            ++locked;
            EXPECT_LT(GapAtTheRight(*name), 2) << "a locked level's name aligns right";
        }
    }
    EXPECT_GT(locked, 0);
    ASSERT_TRUE(game.Tap("ShopClose"));
    game.RunFor(1);

    // The inbox's first tab at the right, and a message's marker, its subject and its action from the
    // right.
    auto posted = std::make_shared<MessageEntry::Data>();
    posted->_messageData = std::make_shared<MessageModel>();
    posted->_messageData->subject = Localizer::Get("RW_TITLE_DAILY_REWARD");
    posted->_messageData->action = "claim";
    posted->_catgory = "test";
    Inbox::Inst()->AddLocalMesasge(posted);
    if (!game.Find("Inbox"))
        ASSERT_TRUE(game.Tap("InboxButton"));
    game.RunFor(1);
    EXPECT_GT(game.ScreenPointOf("InboxTabMessages")->x, game.ScreenPointOf("InboxTabNews")->x);
    const Ref<SceneObject> message = game.Find("MessageRow");
    ASSERT_TRUE(message);
    EXPECT_TRUE(RunsFromTheRight(Xs(*message, {"Marker", "Subject", "MessageAction"})));
    ASSERT_TRUE(game.Tap("InboxClose"));
    game.RunFor(1);

    // A quest: its reward at the right, then its progress and its count.
    ASSERT_TRUE(game.Tap("QuestButton"));
    game.RunFor(1);
    const Ref<SceneObject> quest = game.Find("QuestRow");
    ASSERT_TRUE(quest);
    EXPECT_TRUE(RunsFromTheRight(Xs(*quest, {"RewardPlate", "Progress", "ProgressText"})));
    ASSERT_TRUE(game.Tap("QuestClose"));
    game.RunFor(1);

    // The reward: the runner at the right of its name, the amounts and the buttons in mirrored order.
    RewardUI::Inst()->ShowForFreeUpgrade(2, "", 1, 5, 0, 100, "RW_TITLE_THANK_YOU", "RW_MSG_DAILY_REWARD", "GD_BTN_OK",
                                         "GD_BTN_CANCEL");
    game.RunFor(1);
    const Ref<SceneObject> panel = game.Find("RewardPanel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(RunsFromTheRight(Xs(*panel, {"Body/NomletRow/Plate", "Body/NomletRow/Name"})));
    EXPECT_TRUE(RunsFromTheRight(Xs(*panel, {"Body/Amounts/RewardGems", "Body/Amounts/RewardCoins"})));
    EXPECT_TRUE(RunsFromTheRight(Xs(*panel, {"Buttons/RewardOkButton", "Buttons/RewardSecondButton"})));
}

} // namespace
} // namespace zb
