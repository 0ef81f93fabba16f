// The runner shop's purchase flow: a home is reserved first, the wallet is checked (banking the pot
// when that covers the price), and a coin purchase may turn into a free-upgrade offer. Every path
// that does not buy releases the reserved home.
#include <memory>
#include <optional>

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/GameState.h"
#include "game/core/Saturate.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerConfig.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clock.h"
#include "purchases/ads/AdMgr.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

// Starting value of an answer, distinct from the confirming id 1, so a dialog that closes without
// a press does not read as confirmed.
constexpr int kUnanswered = -1;

CoroutineHandle OneButton(const std::string& title, const std::string& message)
{
    return GenericDialog::ShowDialogAsCoro(title, message, nullptr, GenericDialog::ButtonMode::OneButton, true,
                                           "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
}

/// Shows the two-button dialog; `answer` becomes the pressed id (1 confirms) and stays unanswered
/// when the dialog is replaced or closed some other way, which counts as Cancel.
CoroutineHandle TwoButton(const std::string& title, const std::string& message, std::shared_ptr<int> answer)
{
    // The callback shares ownership of the answer, so a late press still writes to live memory
    // after the asking routine has ended.
    return GenericDialog::ShowDialogAsCoro(
        title, message, [answer](int id) { *answer = id; }, GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_CANCEL",
        "GD_BTN_OK", "GD_BTN_OK");
}

void Release(int home)
{
    if (auto homes = HomeMgr::_inst())
        homes->ReleaseFreeHome(home);
}

} // namespace

// The returned handle covers the whole purchase, including its dialogs, so a caller can wait on
// it.
CoroutineHandle NomletShop::OnBuyButtonClicked(int level, bool withGems)
{
    return CoroutineMgr::StartCoroutine(DoBuy(level, withGems));
}

Routine NomletShop::DoBuy(int level, bool withGems)
{
    // No home is reserved while a spawn is under way. A missing data manager ends the wait too,
    // and the purchase routines test for it again.
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return !data || !data->IsSpawning();
    });
    // From here on every exit brings the list back, which is why the steps below may hide it and
    // return without showing it again.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->ShowCanvas();
    }));
    // Remembered before any check, so a coin attempt that fails still steers
    // GetNomletLevelForQuickBuy. Gem purchases leave it alone.
    if (!withGems)
        _lastPurchasedLevel = level;
    auto homes = HomeMgr::_inst();
    const int home = homes ? homes->ReserveFreeHome() : -1;
    // Home 0 is a valid place; only a negative number means the table is full, and then there is
    // nothing to release.
    if (home < 0) {
        HideCanvas();
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_NO_TABLE_SPACES");
        AnalyticsMgr::LogGenericEvent(2, kLocation, "table_full");
        co_return;
    }
    // The reserved home passes to the chosen routine, which must either release it or hand it on
    // to BuyRunner.
    if (withGems)
        co_yield DoGemPurchase(level, home);
    else
        co_yield DoCoinPurchase(level, home);
}

Routine NomletShop::DoGemPurchase(int level, int home)
{
    auto data = RemoteDataMgr::_inst();
    auto config = RunnerConfigDB::_inst();
    auto row = config ? config->GetStatsForLevel(level) : nullptr;
    if (!data || !data->_player || !row) {
        Release(home);
        co_return;
    }
    if (data->_player->gems < row->gem_price) {
        // Released before the dialog opens, so the home is not held for as long as the player
        // takes to answer.
        Release(home);
        HideCanvas();
        auto answer = std::make_shared<int>(kUnanswered);
        AnalyticsMgr::LogGenericEvent(3, kLocation, "insufficient_gems", data->_player->gems, row->gem_price);
        co_yield TwoButton("GD_TITLE_BUY_GEMS", "GD_MSG_INSUFFICIENT_GEMS_BUY", answer);
        // The gem store that the confirmation opens is not part of this game yet.
        co_return;
    }
    // The 0 means no upgraded level and true means payment in gems. The home goes along with the
    // request, so this routine does not release it afterwards.
    auto buy = data->BuyRunner(
        kLocation, level, 0, true,
        [self = RefOf(*this)] {
            if (self)
                self->HideCanvas();
        },
        home);
    co_yield buy;
}

Routine NomletShop::DoCoinPurchase(int level, int home)
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player) {
        Release(home);
        co_return;
    }
    // Read once, so the decision to claim the pot and the final check use the same price.
    const int64_t price = data->GetNomletCoinPrice(level);
    auto field = MainUICtrl::_inst();
    // The pot is claimed only when it makes the difference. With a price of 100 and 80 banked, a
    // pot of 30 is claimed, while a pot of 10 stays on the table because 90 would still be too
    // little.
    if (field && data->_player->sc_bank < price && SaturatingAdd(data->_player->sc_bank, field->Pot()) >= price)
        co_yield field->Claim(false);
    // The claim may have taken several frames, so the manager and player are looked up afresh.
    data = RemoteDataMgr::_inst();
    if (!data || !data->_player) {
        Release(home);
        co_return;
    }
    // Only banked coins count now; a claim that did not bring enough into the bank ends here.
    if (data->_player->sc_bank < price) {
        Release(home);
        HideCanvas();
        // Copied before the dialog, so the log shows the amounts at the moment of refusal even if
        // they change while it is open.
        const int64_t bank = data->_player->sc_bank, unclaimed = data->_player->sc_unclaimed;
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_INSUFFICIENT_COINS");
        AnalyticsMgr::LogGenericEvent(2, kLocation, "insufficient_coins", bank, price, unclaimed);
        co_return;
    }
    int newLevel = 0, kind = 0;
    // The first kind wins when both are due. It counts up from the level pressed: level 12 with a
    // depth of 3 offers 15. The second counts down from the highest unlocked level: 20 with a
    // depth of 2 offers 18, whichever level was pressed. A newLevel of 0 stands for no offer.
    if (IsFreeUpgradeAvailable(level)) {
        newLevel = level + CurrentConfig().free_ad_upgrade_depth;
        kind = 1;
    } else if (IsFreeUpgradeAvailable2(level)) {
        newLevel = data->_player->max_unlocked_plane - CurrentConfig().free_ad_upgrade_up_depth;
        kind = 2;
    }
    if (newLevel == 0) {
        co_yield data->BuyRunner(
            kLocation, level, 0, false,
            [self = RefOf(*this)] {
                if (self)
                    self->HideCanvas();
            },
            home);
        co_return;
    }
    co_yield DoUpgradeOffer(level, newLevel, kind, home);
}

// Keeps the home reserved while the player chooses. Closing the dialog buys the pressed level, the
// second button gives the upgrade for a watched video, and the remaining answer gives it for gems.
// A timer restarts only after a BuyRunner call has ended, so a broken-off video or failed gem
// payment leaves the offer due.
Routine NomletShop::DoUpgradeOffer(int level, int newLevel, int kind, int home)
{
    HideCanvas();
    const int skipGems = CurrentConfig().gems_for_ad_video_skip;
    CoroutineHandle offer;
    if (auto dialog = RewardUI::Inst())
        offer = dialog->ShowForFreeUpgrade(newLevel, RunnerModel::GetNomletName(newLevel), 0, 0, 0, 0, "Nomlet Upgrade",
                                           "Do you want to upgrade the nomlet?", std::to_string(skipGems) + " Gems",
                                           "Ad Video");
    co_yield offer;
    // A busy or missing dialog answers nothing, which counts as its close control.
    const auto pressed = offer.ResultOr(RewardUI::PressedButton::Close);
    auto hide = [self = RefOf(*this)] {
        if (self)
            self->HideCanvas();
    };
    // Each kind restarts only its own timer, so using one offer does not delay the other.
    auto resetTimer = [this, kind] { kind == 1 ? SetNextUpgradeTime() : SetNextUpgradeTime2(); };
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player) {
        Release(home);
        co_return;
    }
    // Closing declines the upgrade, not the purchase: the pressed level is still bought for coins.
    if (pressed == RewardUI::PressedButton::Close) {
        co_yield data->BuyRunner(kLocation, level, 0, false, hide, home);
        resetTimer();
        co_return;
    }
    if (pressed == RewardUI::PressedButton::Button2) {
        // The empty optional tells a video still running from any result, and shared ownership
        // keeps it alive for the callback.
        auto outcome = std::make_shared<std::optional<ShowResult>>();
        auto ads = AdMgr::Inst();
        if (ads)
            ads->ShowAd("nomlet_shop_upgrade", [outcome](ShowResult result, std::exception_ptr) { *outcome = result; });
        else
            *outcome = ShowResult::Failed;
        // Without an ad manager the outcome was set to Failed above; otherwise this wait would
        // have no callback to end it.
        co_yield WaitUntil([outcome] { return outcome->has_value(); });
        data = RemoteDataMgr::_inst();
        // An unfinished video ends the whole purchase: not even the pressed level is bought, and
        // the home goes back.
        if (**outcome != ShowResult::Finished || !data) {
            Release(home);
            co_return;
        }
        // Both levels are passed: the one pressed and the one offered in its place.
        co_yield data->BuyRunner(kLocation, level, newLevel, false, hide, home);
        resetTimer();
        co_return;
    }
    if (data->_player->gems < skipGems) {
        auto answer = std::make_shared<int>(kUnanswered);
        co_yield TwoButton("GD_TITLE_BUY_GEMS", "GD_MSG_INSUFFICIENT_GEMS_BUY", answer);
        Release(home);
        co_return;
    }
    // Gems are taken first and the runner is requested only after that succeeded. A missing result
    // counts as false, so it cannot lead to an upgrade.
    auto spend = data->SpendGems(kLocation, "ad_skip", skipGems);
    co_yield spend;
    data = RemoteDataMgr::_inst();
    if (!data || !spend.ResultOr(false)) {
        // The gems were not taken, so no upgrade is given.
        Release(home);
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_NOMLET_PURCHASE_FAILED");
        co_return;
    }
    co_yield data->BuyRunner(kLocation, level, newLevel, false, hide, home);
    resetTimer();
}

CoroutineHandle NomletShop::OnFreeVideoBuyClicked(int level)
{
    return CoroutineMgr::StartCoroutine(DoFreeVideoBuy(level));
}

Routine NomletShop::DoFreeAdCountdown()
{
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->_player;
    });
    auto data = RemoteDataMgr::_inst();
    // Milliseconds become whole seconds here, and the saturating subtraction keeps extreme stored
    // times from overflowing.
    const int64_t elapsed =
        SaturatingSub(Clock::Current().UnixMillis(), data->_player->last_free_nomlet_ad_watch) / 1000;
    const int64_t interval = CurrentConfig().free_ad_nomlet_interval;
    // With an interval of 600 and 450 seconds elapsed, the routine sleeps 150 seconds and then
    // waits for a loaded ad. If the interval has already passed, the offer is raised at once. A
    // last watch that lies in the future makes elapsed negative and the wait longer than the
    // interval.
    if (elapsed < interval) {
        co_yield float(interval - elapsed);
        co_yield WaitUntil([] { return IsAdReady(); });
    }
    _canShowFreePlaneAds = true;
}

Routine NomletShop::DoFreeVideoBuy(int level)
{
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return !data || !data->IsSpawning();
    });
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (auto data = RemoteDataMgr::_inst())
            data->UnpauseFreeSpawning();
        if (self)
            self->ShowCanvas();
    }));
    HideCanvas();
    if (auto data = RemoteDataMgr::_inst())
        data->PauseFreeSpawning();
    auto homes = HomeMgr::_inst();
    const int home = homes ? homes->ReserveFreeHome() : -1;
    if (home < 0) {
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_NO_TABLE_SPACES");
        AnalyticsMgr::LogGenericEvent(2, "nomlet_shop_video", "table_full");
        co_return;
    }
    auto ads = AdMgr::Inst();
    // A missing ad manager leaves a null handle, which is treated below like a video that was not
    // finished.
    auto video = ads ? ads->ShowAd("nomlet_shop_free", nullptr) : CoroutineHandle{};
    co_yield video;
    auto data = RemoteDataMgr::_inst();
    if (video.IsNull() || video.ResultOr(ShowResult::Failed) != ShowResult::Finished || !data) {
        Release(home);
    } else {
        // The home goes with the grant; only the branch above, where nothing was requested,
        // releases it here.
        auto granted = data->GetFreePlane(level, "ads", home);
        co_yield granted;
        if (granted.ResultOr(false)) { // a refused runner is no reason for congratulations
            co_yield RewardUI::Show(level, RunnerModel::GetNomletName(level), 1, 0, 0, 0, "GD_TITLE_CONGRATULATIONS",
                                    "RW_MSG_NOMLET_WONDERFUL", false);
            // Reached once the reward window has ended, so the shop closes behind it only after a
            // runner was granted.
            Close();
        }
    }
    // Finished or not, the offer is withdrawn and the countdown judges the last watch time again.
    // The flag is lowered first, so a countdown that finds the interval already over can raise it.
    _canShowFreePlaneAds = false;
    CoroutineMgr::StartCoroutine(DoFreeAdCountdown());
}

} // namespace zb
