// A tour of every screen of the game, reached with taps as a player reaches it, in legs that each
// play in a process of their own. At each screen the texts on it are judged: no raw key, no missing
// glyph, nothing larger than its box, cut by the window or drawn over another text. Each list that
// is longer than its window must scroll by a drag that starts on one of its cards, and on the table
// and in a race no HUD picture may cover the track.
//
// The tour runs in English at the default size. To look at it in another language or window, run
// the app tests with the filter Tour.* and these variables:
//   ZB_TOUR_LANGUAGE   en, es, ar, zh-Hans or zh-Hant
//   ZB_TOUR_SIZE       the window in points, such as 480x800 or 1920x1080
//   ZB_TOUR_PICTURES   a folder: each screen is also saved there as <leg>-<nn>-<screen>.png
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/battle/CombatHUD.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/UFOCtrl.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"
#include "game/startup/ReloaderMain.h"
#include "game/startup/StartUpLoading.h"
#include "sandbox/video/SandboxVideo.h"
#include "screens/battle/BattleEndUI.h"
#include "screens/daily/DailyReward.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "screens/inbox/Inbox.h"
#include "screens/offers/OfferPlay.h"
#include "screens/offline/OfflineBonusUI.h"
#include "screens/quests/QuestUI.h"
#include "screens/rewards/MysteryBoxUI.h"
#include "screens/rewards/RewardUI.h"
#include "screens/social/FriendsUI.h"
#include "screens/ufo/UFOBonusUI.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ScreenAudit.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/EditText.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/LocalizationLib.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

/// The language, window and picture folder of the tour, from the environment.
struct TourSettings {
    std::string language = "en";
    glm::ivec2 size{720, 1280};
    std::filesystem::path pictures;

    static TourSettings FromEnvironment()
    {
        TourSettings s;
        if (const char* language = std::getenv("ZB_TOUR_LANGUAGE"); language && *language)
            s.language = language;
        if (const char* size = std::getenv("ZB_TOUR_SIZE"); size && *size) {
            int w = 0, h = 0;
            if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192)
                s.size = {w, h};
            else
                ADD_FAILURE() << "ZB_TOUR_SIZE is not WIDTHxHEIGHT: " << size;
        }
        if (const char* folder = std::getenv("ZB_TOUR_PICTURES"); folder && *folder)
            s.pictures = folder;
        return s;
    }
};

/// One leg of the tour: judges each screen it is shown and, when asked, saves its picture.
class Tour {
public:
    explicit Tour(std::string leg)
        : _leg(std::move(leg)), _settings(TourSettings::FromEnvironment()), _table(LocalizationLib::LoadShipped())
    {
        _table.BuildCache();
    }

    test::GameDriver::Options With(test::GameDriver::Options options) const
    {
        options.language = _settings.language;
        options.windowSize = _settings.size;
        options.pictures = !_settings.pictures.empty();
        return options;
    }

    /// The screen as it stands: judged, and saved when pictures are asked for.
    void See(test::GameDriver& game, const std::string& screen)
    {
        game.Step();
        if (!_settings.pictures.empty()) {
            std::filesystem::create_directories(_settings.pictures);
            char number[8];
            std::snprintf(number, sizeof number, "%02d", int(_seen.size()) + 1);
            const auto file = _settings.pictures / (_leg + "-" + number + "-" + screen + ".png");
            EXPECT_TRUE(game.Picture(file)) << file;
        }
        for (const std::string& fault : test::AuditTexts(game.engine().GetScene(), _table))
            ADD_FAILURE() << screen << ": " << fault;
        CheckLists(game, screen);
        _seen.push_back(screen);
    }

    /// The table or a race as it stands: seen, and no HUD picture over the track.
    void SeeTable(test::GameDriver& game, const std::string& screen)
    {
        See(game, screen);
        for (const std::string& fault :
             test::AuditTrackCover(game.engine().GetScene(), {"HomeHud", "BattleHud", "PotMenu"}))
            ADD_FAILURE() << screen << ": " << fault;
    }

    /// Waits for `shown` (game time), lets the screen settle for `seconds` and looks at it.
    void SeeWhen(test::GameDriver& game, const std::function<bool()>& shown, double seconds, const std::string& screen)
    {
        if (!game.RunUntil(shown, 10)) {
            ADD_FAILURE() << screen << " does not show";
            return;
        }
        game.RunFor(seconds);
        See(game, screen);
    }

    const std::vector<std::string>& Seen() const { return _seen; }

private:
    /// Every list longer than its window scrolls by a drag that starts on one of its cards, off its
    /// buttons; it is put back where it was afterwards. A list that a sheet or dialog covers is left
    /// alone.
    static void CheckLists(test::GameDriver& game, const std::string& screen)
    {
        for (const Ref<ScrollView>& scroll : game.engine().GetScene().FindAll<ScrollView>()) {
            if (!scroll || !scroll->IsActiveAndEnabled() || !scroll->Viewport() || !scroll->Content())
                continue;
            const Rect content = scroll->ContentRect(), view = scroll->ViewRect();
            const bool vertical = content.h > view.h + 40, horizontal = content.w > view.w + 40;
            const Rect window = scroll->Viewport()->ScreenRect().Intersect({0, 0, Screen::Width(), Screen::Height()});
            if ((!vertical && !horizontal) || window.w < 20 || window.h < 20)
                continue;
            const std::string name = screen + ": the list " + scroll->Owner().Name();
            const Presses presses = PressesOn(game, *scroll, window);
            if (presses.covered)
                continue;
            if (presses.fallsThrough)
                ADD_FAILURE() << name << ": a press on it reaches what lies behind it";
            const std::optional<Vec2> face = presses.face;
            if (!face) {
                ADD_FAILURE() << name << " takes no drag from its cards";
                continue;
            }
            const Vec2 before = scroll->Content()->AnchoredPosition();
            game.DragBetween(*face, *face + (vertical ? Vec2{0, window.h * 0.3f} : Vec2{-window.w * 0.3f, 0}));
            const Vec2 after = scroll->Content()->AnchoredPosition();
            EXPECT_GT(glm::length(after - before), 10.0f) << name << " did not move when dragged";
            scroll->StopMovement();
            scroll->Content()->SetAnchoredPosition(before);
            game.Step();
        }
    }

    /// The first DragHandler on `object` or above it, or null.
    static const SceneObject* DragOwner(const SceneObject* object)
    {
        for (const SceneObject* o = object; o; o = o->ParentObject())
            for (const auto& c : o->Components())
                if (dynamic_cast<DragHandler*>(c.get()) && c->IsActiveAndEnabled())
                    return o;
        return nullptr;
    }

    /// Whether `object` is a button or lies in one, below the list.
    static bool OnAButton(const SceneObject* object, const SceneObject& list)
    {
        for (const SceneObject* o = object; o && o != &list; o = o->ParentObject())
            if (o->GetComponent<Button>())
                return true;
        return false;
    }

    static bool IsSameOrBelow(const SceneObject* object, const SceneObject& top)
    {
        for (const SceneObject* o = object; o; o = o->ParentObject())
            if (o == &top)
                return true;
        return false;
    }

    /// Where presses on the list go, from a grid of points over its window.
    struct Presses {
        std::optional<Vec2> face;  ///< a point whose drag the list takes, off buttons where there is one
        bool covered = true;       ///< no point reached the list or what lies behind it: a sheet is over it
        bool fallsThrough = false; ///< a point on the list reached what lies behind it
    };

    static Presses PressesOn(test::GameDriver& game, const ScrollView& scroll, const Rect& window)
    {
        const SceneObject& list = scroll.Viewport()->Owner();
        Presses presses;
        std::optional<Vec2> onButton;
        for (float fy : {0.85f, 0.6f, 0.4f, 0.15f})
            for (float fx : {0.1f, 0.3f, 0.5f, 0.7f}) {
                const Vec2 point{window.x + window.w * fx, window.y + window.h * fy};
                const Ref<SceneObject> hit = game.ObjectAt(point);
                if (!hit)
                    continue;
                const bool onList = IsSameOrBelow(hit.Get(), list), behind = !onList && IsSameOrBelow(&list, *hit);
                presses.covered = presses.covered && !onList && !behind;
                presses.fallsThrough = presses.fallsThrough || behind;
                if (!onList || DragOwner(hit.Get()) != &scroll.Owner())
                    continue;
                if (!OnAButton(hit.Get(), list) && !presses.face)
                    presses.face = point;
                else if (!onButton)
                    onButton = point;
            }
        if (!presses.face)
            presses.face = onButton; // cards that are buttons all over
        return presses;
    }

    std::string _leg;
    TourSettings _settings;
    LocalizationLib _table;
    std::vector<std::string> _seen;
};

using test::HomeReady;
using test::OpenServer;
using test::Player;
using test::Settled;

RemoteDataMgr& Data()
{
    return *RemoteDataMgr::_inst();
}

bool DialogUp()
{
    return GenericDialog::IsShowing() && !LoadingUI::IsShowing();
}

bool RewardUp()
{
    return RewardUI::Inst() && !RewardUI::IsReady() && !LoadingUI::IsShowing();
}

/// Runners of `level` drop onto the table, given at once rather than one a drop interval.
void Drop(test::GameDriver& game, int level, int count)
{
    ASSERT_TRUE(test::GiveRunners(game, level, count));
    game.RunFor(3); // the drops land
}

std::vector<int> HomesOf(int level)
{
    std::vector<int> slots;
    for (const RunnerModelPtr& runner : Data()._runners)
        if (runner && runner->stats && runner->stats->level == level && !runner->is_running)
            slots.push_back(runner->slot);
    std::sort(slots.begin(), slots.end());
    return slots;
}

std::string Home(int slot)
{
    return "Home " + std::to_string(slot);
}

/// Drags one runner of `level` onto another.
void Merge(test::GameDriver& game, int level)
{
    const std::vector<int> homes = HomesOf(level);
    ASSERT_GE(homes.size(), 2u);
    const size_t before = Data()._runners.size();
    ASSERT_TRUE(game.Drag(Home(homes[0]), Home(homes[1])));
    ASSERT_TRUE(game.RunUntilServed([&] { return Data()._runners.size() == before - 1 && Settled(); }));
    game.RunFor(1);
}

void TapAndSettle(test::GameDriver& game, const std::string& name, double seconds = 0.6)
{
    ASSERT_TRUE(game.Tap(name)) << name;
    ASSERT_TRUE(game.RunUntilServed(Settled));
    game.RunFor(seconds);
}

/// Waits for a dialog, looks at it and answers with `button`.
void SeeDialog(Tour& tour, test::GameDriver& game, const std::string& screen,
               const std::string& button = "DialogButton")
{
    ASSERT_TRUE(game.RunUntilServed(DialogUp)) << screen;
    game.RunFor(0.5);
    tour.See(game, screen);
    ASSERT_TRUE(game.Tap(button)) << screen << ": " << button;
    game.RunFor(0.5);
}

TEST(Tour, StorySlidesAndTheFirstRunsGuidance)
{
    Tour tour("first-run");
    const test::TempFolder folder;
    test::GameDriver game(tour.With({.dataDir = folder.path(), .guidance = true}));
    game.Step();
    for (const char* slide : {"SlideDiner", "SlideKarts", "SlideCoins"}) // each once it has faded in
        tour.SeeWhen(game, [&] { return bool(game.Find(slide)); }, 1.2, std::string("story-") + slide);
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    tour.SeeWhen(game, [&] { return bool(game.Find("TutorialBanner")); }, 1.2, "guidance-welcome");
    ASSERT_TRUE(game.Tap("TutorialBanner"));
    tour.SeeWhen(game, [&] { return bool(game.Find("QuickBuyFinger")); }, 0.5, "guidance-quick-buy");
    EXPECT_EQ(tour.Seen().size(), 5u);
}

TEST(Tour, LoadingAndTheLoginThatFails)
{
    Tour tour("start-up");
    const test::TempFolder folder;
    test::GameDriver game(tour.With({.dataDir = folder.StoryTold().path()}));
    game.StopServer();
    game.Step();
    ASSERT_TRUE(game.Find("LoadingScreen"));
    game.RunFor(0.3);
    tour.See(game, "loading");
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    game.RunFor(0.5);
    tour.See(game, "error-login");
    game.RestartServer();
    ASSERT_TRUE(game.Tap("DialogButton"));
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    game.RunFor(1);
    tour.SeeTable(game, "home-new-player");
    EXPECT_EQ(tour.Seen().size(), 3u);
}

TEST(Tour, TheHomeTableAndEveryPanelOfItsHud)
{
    Tour tour("home");
    const test::TempFolder folder;
    test::ServerAssets assets = OpenServer(folder, {{"ufo_golden_box_percentage", 0}});
    assets.Server({{"experiments", {"quest_system_v1", "fb_friend_gifting_v1"}}}); // the quests and the gifts
    test::GameDriver game(tour.With({.dataDir = folder.StoryTold().path(), .serverAssets = assets.path()}));
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    Drop(game, 1, 4);
    Merge(game, 1);
    ASSERT_TRUE(game.RunUntilServed(RewardUp));
    game.RunFor(0.8);
    tour.See(game, "reward-new-level");
    TapAndSettle(game, "RewardOkButton");
    ASSERT_TRUE(game.Drag(Home(HomesOf(2)[0]), "TrackStart"));
    game.RunFor(4);
    tour.SeeTable(game, "home");

    TapAndSettle(game, "ShopButton");
    ASSERT_TRUE(game.Find("NomletShop"));
    tour.See(game, "runner-shop");
    TapAndSettle(game, "ShopClose");

    TapAndSettle(game, "GemPlus");
    ASSERT_TRUE(PurchasingMgr::_inst()->IsShowing());
    tour.See(game, "gem-store");
    ASSERT_TRUE(game.Tap("Buy1"));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("StoreSheet")); }));
    game.RunFor(0.5);
    tour.See(game, "store-sheet");
    ASSERT_TRUE(game.Tap("SheetBuy"));
    ASSERT_TRUE(game.RunUntilServed([&] { return game.Find("GemAward") && Settled(); }));
    game.RunFor(1.5);
    tour.See(game, "gem-award");
    TapAndSettle(game, "AwardOk");
    ASSERT_TRUE(game.Tap("Buy0"));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("StoreSheet")); }));
    ASSERT_TRUE(game.Tap("SheetCancel")); // a cancel shows no dialog
    ASSERT_TRUE(game.RunUntilServed(Settled));
    game.RunFor(0.5);
    TapAndSettle(game, "GemStoreClose");

    TapAndSettle(game, "SpeedButton");
    tour.See(game, "speed-offer-free-try");
    ASSERT_TRUE(game.Tap("SpeedFreeTryButton"));
    SeeDialog(tour, game, "speed-boost-started");
    TapAndSettle(game, "SpeedButton");
    tour.See(game, "speed-offer");
    TapAndSettle(game, "SpeedBoostClose");

    TapAndSettle(game, "InboxButton");
    ASSERT_TRUE(game.RunUntilServed([] {
        for (const auto& item : Inbox::Inst()->MessageItems())
            if (item->_catgory == DailyReward::kCategory)
                return true;
        return false;
    }));
    Inbox::Inst()->Show(); // the list as it stands now that the reward's message is in
    game.RunFor(0.6);
    tour.See(game, "inbox-messages");
    ASSERT_TRUE(game.Tap("MessageAction")); // the daily reward's row comes first
    ASSERT_TRUE(game.RunUntilServed(RewardUp));
    game.RunFor(0.8);
    tour.See(game, "daily-reward");
    TapAndSettle(game, "RewardOkButton");
    if (!Inbox::Inst()->IsOpen())
        TapAndSettle(game, "InboxButton");
    TapAndSettle(game, "InboxTabNews");
    tour.See(game, "inbox-news");
    TapAndSettle(game, "InboxClose");

    TapAndSettle(game, "QuestButton");
    ASSERT_TRUE(QuestUI::Inst()->IsShowing());
    tour.See(game, "quests");
    TapAndSettle(game, "QuestClose");

    TapAndSettle(game, "FreeGemsButton");
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("FriendsLoginButton") && Settled(); }, 5));
    game.RunFor(0.5);
    tour.See(game, "gifts-log-in");
    ASSERT_TRUE(game.Tap("FriendsLoginButton"));
    game.RunFor(0.5);
    tour.See(game, "social-log-in-sheet");
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilServed([&] {
        auto tab = game.Find("GiftTab");
        auto friends = tab ? tab->GetComponent<FriendsUI>() : Ref<FriendsUI>();
        return friends && friends->IsReady() && Settled();
    }));
    game.RunFor(1.5); // the pictures fade in
    tour.See(game, "friends");
    ASSERT_TRUE(game.Tap("SendGiftsButton"));
    game.RunFor(0.5);
    tour.See(game, "gift-request-sheet");
    TapAndSettle(game, "SocialSheetCancel", 1);
    TapAndSettle(game, "InviteTabToggle");
    tour.See(game, "invite");
    TapAndSettle(game, "InviteClose");

    TapAndSettle(game, "PlayerChip");
    ASSERT_TRUE(game.Find("SettingsPanel"));
    tour.See(game, "settings");
    TapAndSettle(game, "SettingsClose");

    ASSERT_TRUE(game.RunUntil([] { return UFOCtrl::_inst()->_state == UFOCtrl::State::Show; }, 40));
    game.RunFor(1);
    tour.See(game, "ufo");
    ASSERT_TRUE(game.Tap("UFO"));
    game.RunFor(0.6);
    ASSERT_TRUE(UFOBonusUI::_inst()->IsShowing());
    tour.See(game, "ufo-coin-boost");
    TapAndSettle(game, "CoinBoostClose");
    EXPECT_EQ(tour.Seen().size(), 21u);
}

TEST(Tour, TheGoldenBoxTheMysteryBoxAndTheOfflineBonus)
{
    Tour tour("offers");
    const test::TempFolder folder;
    test::ServerAssets assets = OpenServer(folder, {{"ufo_golden_box_percentage", 100}});
    test::GameDriver game(tour.With({.dataDir = folder.StoryTold().path(), .serverAssets = assets.path()}));
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    ASSERT_TRUE(game.RunUntil([] { return UFOCtrl::_inst()->_state == UFOCtrl::State::Show; }, 40));
    game.RunFor(0.5);
    ASSERT_TRUE(game.Tap("UFO"));
    game.RunFor(0.6);
    ASSERT_TRUE(game.Find("UfoGoldenBox"));
    tour.See(game, "ufo-golden-box");
    TapAndSettle(game, "GoldenBoxClose");

    // The chest that the quest of the battle unlock gives.
    MysteryBoxUI::Show(true, "MB_TITLE_OPEN", "MB_MSG_BATTLE_UNLOCK");
    game.RunFor(0.8);
    tour.See(game, "mystery-box");
    TapAndSettle(game, "MysteryOkButton");

    Drop(game, 1, 2);
    for (const RunnerModelPtr& runner : Data()._runners) {
        auto start = Data().StartRunning(runner);
        ASSERT_TRUE(game.RunUntilServed([&] { return start.IsDone(); }));
    }
    game.RunFor(1);
    game.clock().Advance(2 * 3600);
    ReloaderMain::Reload();
    ASSERT_TRUE(game.RunUntilServed(
        [] { return HomeReady() && OfflineBonusUI::_inst() && OfflineBonusUI::_inst()->IsActive(); }));
    game.RunFor(0.8);
    tour.See(game, "offline-bonus");
    TapAndSettle(game, "OfflineCollect", 1);
    EXPECT_EQ(tour.Seen().size(), 3u);
}

TEST(Tour, ABattleFromTheLineUpThroughTheHelpAndARaceToBothResults)
{
    Tour tour("battle");
    const test::TempFolder folder;
    const auto assets = test::ServerAssetsWith(
        folder.path(), {{"../data/runner_stats.json", R"({\"top_speed\":96,)", R"({\"top_speed\":92,)"},
                        {"game_config.json", "\"battle_unlock_level\": 6", "\"battle_unlock_level\": 1"},
                        // battles open by level, not by the quest that opens them for the quests' cohort
                        {"server.json", "\"quest_system_v1\",", ""}});
    test::GameDriver game(
        tour.With({.dataDir = folder.StoryTold().path(), .serverAssets = assets, .battles = {.lineUp = {2, 2, 1}}}));
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    Drop(game, 1, 1);
    ASSERT_TRUE(game.Tap("BattleButton"));
    SeeDialog(tour, game, "error-too-few-runners");
    Drop(game, 1, 2);
    game.RunFor(1);
    tour.SeeTable(game, "home-battles-open");
    TapAndSettle(game, "Tickets");
    tour.See(game, "ticket-shop");
    TapAndSettle(game, "TicketShopClose");

    auto lineUp = [] { return CombatHUD::_inst() && CombatHUD::_inst()->IsActive() && Settled(); };
    ASSERT_TRUE(game.Tap("BattleButton"));
    ASSERT_TRUE(game.RunUntilServed(lineUp));
    game.RunFor(1.5);
    tour.See(game, "battle-line-up");
    const Ref<SceneObject> skipCost = game.Find("SkipCost");
    ASSERT_TRUE(skipCost);
    bool coinIcon = false;
    for (const Ref<Text>& text : skipCost->GetComponentsInChildren<Text>())
        coinIcon = coinIcon || text->GetText() == "🪙";
    EXPECT_TRUE(coinIcon) << "the skip's price says it is paid in coins";
    TapAndSettle(game, "HelpButton", 1);
    for (int page = 0; page < 5; ++page) {
        if (page > 0)
            ASSERT_TRUE(game.Tap("Dot " + std::to_string(page)));
        game.RunFor(3); // the page has slid into place
        tour.See(game, "battle-help-" + std::to_string(page + 1));
        const Ref<SceneObject> shown = game.Find("HelpPage " + std::to_string(page + 1));
        ASSERT_TRUE(shown && shown->ParentObject() && shown->ParentObject()->ParentObject());
        const Rect text = shown->GetComponent<RectTransform>()->ScreenRect();
        const Rect view = shown->ParentObject()->ParentObject()->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(text.x >= view.x - 1 && text.xMax() <= view.xMax() + 1)
            << "page " << page + 1 << " lies " << text.x - view.x << " from the left of its window";
    }
    TapAndSettle(game, "HelpClose");
    ASSERT_TRUE(game.Tap("StartButton"));
    game.RunFor(6);
    tour.SeeTable(game, "race");
    auto result = [] { return BattleEndUI::_inst() && BattleEndUI::_inst()->IsShowing() && Settled(); };
    ASSERT_TRUE(game.RunUntilServed(result));
    game.RunFor(1.5);
    ASSERT_TRUE(game.Find("LosePanel"));
    tour.See(game, "battle-lost");
    ASSERT_TRUE(game.Tap("LoseNextBattle"));
    ASSERT_TRUE(game.RunUntilServed(lineUp));
    game.RunFor(1);
    tour.See(game, "battle-line-up-again");
    ASSERT_TRUE(game.RunUntilServed([&] { return game.Tap("StartButton"); })); // once the opponent is in
    int windows = 0, lit = 0;
    ASSERT_TRUE(game.RunUntilServed([&] {
        auto attacker = MainUICtrl::_inst()->_attacker;
        if (attacker && attacker->_canBoost && CombatHUD::_inst()->_handlingButton->Interactable()) {
            ++windows;
            lit += game.Find("Glow") ? 1 : 0; // the zone where the drift pays
            game.Tap("HandlingButton");
        }
        return result();
    }));
    EXPECT_GT(windows, 0);
    EXPECT_EQ(lit, windows) << "a zone glows on the track while each window is open";
    game.RunFor(1.5);
    ASSERT_TRUE(game.Find("WinPanel"));
    tour.See(game, "battle-won");
    TapAndSettle(game, "WinHome", 2);
    ASSERT_TRUE(HUD::Inst()->IsShowing());

    if (game.Find("LeaderboardButton")) {
        TapAndSettle(game, "LeaderboardButton", 1);
        tour.See(game, "leaderboard");
        TapAndSettle(game, "RevenueTab", 1);
        tour.See(game, "leaderboard-revenue");
        TapAndSettle(game, "LeaderboardClose");
    } else {
        ADD_FAILURE() << "no leaderboard event runs";
    }

    Player().tickets = 0; // as after many battles
    ASSERT_TRUE(game.Tap("BattleButton"));
    SeeDialog(tour, game, "error-no-tickets", "DialogButtonCancel");
    EXPECT_EQ(tour.Seen().size(), 16u);
}

TEST(Tour, TheTablesAndShopsRefusals)
{
    Tour tour("refusals");
    const test::TempFolder folder;
    test::ServerAssets assets = OpenServer(folder);
    assets.Server({{"new_player_initial_gems", 0}});
    test::GameDriver game(tour.With({.dataDir = folder.StoryTold().path(), .serverAssets = assets.path()}));
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    MainUICtrl::_inst()->_pauseFreeDrop = true;

    TapAndSettle(game, "SpeedButton");
    if (game.Find("SpeedFreeTryButton")) {
        ASSERT_TRUE(game.Tap("SpeedFreeTryButton"));
        ASSERT_TRUE(game.RunUntilServed(DialogUp));
        TapAndSettle(game, "DialogButton");
        TapAndSettle(game, "SpeedButton");
    }
    ASSERT_TRUE(game.Tap("SpeedGemButton"));
    SeeDialog(tour, game, "error-too-few-gems");
    ASSERT_TRUE(game.RunUntilServed([] { return PurchasingMgr::_inst()->IsShowing() && Settled(); }));
    game.RunFor(0.6);
    tour.See(game, "gem-store-over-the-offer");
    TapAndSettle(game, "GemStoreClose");
    TapAndSettle(game, "SpeedBoostClose");

    Player().sc_bank = 0;
    ASSERT_TRUE(game.Tap("QuickBuyButton"));
    SeeDialog(tour, game, "error-too-few-coins");

    Player().sc_bank = 1'000'000;
    game.StopServer();
    ASSERT_TRUE(game.Tap("QuickBuyButton"));
    SeeDialog(tour, game, "error-purchase-failed");
    game.RestartServer();

    Drop(game, 1, PlayerModel::MAX_SLOTS);
    ASSERT_TRUE(game.Tap("QuickBuyButton"));
    SeeDialog(tour, game, "error-table-full");
    EXPECT_EQ(tour.Seen().size(), 5u);
}

TEST(Tour, TheSignInPanel)
{
    Tour tour("sign-in");
    test::GameDriver game(tour.With({.firstScene = kSignInScene}));
    game.RunFor(0.5);
    ASSERT_TRUE(game.Find("SignInPanel"));
    tour.See(game, "sign-in");
    EXPECT_EQ(tour.Seen().size(), 1u);
}

/// Every dialog text of the tables, in the dialog as a player meets it: the ones the tour cannot
/// provoke by taps (a store that is down, a purchase stuck) must fit as well.
TEST(Tour, EveryDialogTextFitsTheDialog)
{
    Tour tour("dialogs");
    const test::TempFolder folder;
    test::GameDriver game(tour.With({.dataDir = folder.StoryTold().path()}));
    ASSERT_TRUE(game.RunUntilServed(HomeReady));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    LocalizationLib table = LocalizationLib::LoadShipped();
    int shown = 0;
    for (const LocalizationLib::LocalizedEntry& entry : table._entries) {
        if (entry._key.rfind("GD_MSG_", 0) != 0 && entry._key.rfind("GD_IAP_MSG_", 0) != 0)
            continue;
        GenericDialog::ShowQuestion("GD_TITLE_PURCHASING_NOT_AVAILABLE", entry._key, nullptr, "GD_BTN_RETRY");
        game.RunFor(0.5);
        ASSERT_TRUE(GenericDialog::IsShowing()) << entry._key;
        tour.See(game, entry._key);
        ASSERT_TRUE(game.Tap("DialogButtonCancel")) << entry._key;
        game.RunFor(0.4);
        ++shown;
    }
    EXPECT_GT(shown, 40);

    // The one-line prompt, which no screen opens by taps.
    auto holder = game.Find("EditText");
    ASSERT_TRUE(holder);
    auto prompt = holder->GetComponent<EditText>()->Show("SETTINGS_NAME");
    game.RunFor(0.5);
    tour.See(game, "text-prompt");
    ASSERT_TRUE(game.Tap("PromptCancel"));
    EXPECT_TRUE(game.RunUntil([&] { return prompt.IsOver(); }));
}

} // namespace
} // namespace zb
