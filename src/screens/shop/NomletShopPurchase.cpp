// The runner shop's purchase flow: a home is reserved first, the wallet is checked (banking the pot
// when that covers the price), and a coin purchase may turn into a free-upgrade offer. Every path
// that does not buy releases the reserved home.
#include <memory>

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/GameState.h"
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
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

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

CoroutineHandle NomletShop::OnBuyButtonClicked(int level, bool withGems)
{
    return CoroutineMgr::StartCoroutine(DoBuy(level, withGems));
}

Routine NomletShop::DoBuy(int level, bool withGems)
{
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return !data || !data->IsSpawning();
    });
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->ShowCanvas();
    }));
    if (!withGems)
        _lastPurchasedLevel = level;
    auto homes = HomeMgr::_inst();
    const int home = homes ? homes->ReserveFreeHome() : -1;
    if (home < 0) {
        HideCanvas();
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_NO_TABLE_SPACES");
        AnalyticsMgr::LogGenericEvent(2, kLocation, "table_full");
        co_return;
    }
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
        Release(home);
        HideCanvas();
        auto answer = std::make_shared<int>(kUnanswered);
        AnalyticsMgr::LogGenericEvent(3, kLocation, "insufficient_gems", data->_player->gems, row->gem_price);
        co_yield TwoButton("GD_TITLE_BUY_GEMS", "GD_MSG_INSUFFICIENT_GEMS_BUY", answer);
        // The gem store that the confirmation opens is not part of this game yet.
        co_return;
    }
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
    const int64_t price = data->GetNomletCoinPrice(level);
    auto field = MainUICtrl::_inst();
    if (field && data->_player->sc_bank < price && data->_player->sc_bank + field->Pot() >= price)
        co_yield field->Claim(false);
    data = RemoteDataMgr::_inst();
    if (!data || !data->_player) {
        Release(home);
        co_return;
    }
    if (data->_player->sc_bank < price) {
        Release(home);
        HideCanvas();
        const int64_t bank = data->_player->sc_bank, unclaimed = data->_player->sc_unclaimed;
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_INSUFFICIENT_COINS");
        AnalyticsMgr::LogGenericEvent(2, kLocation, "insufficient_coins", bank, price, unclaimed);
        co_return;
    }
    int newLevel = 0, kind = 0;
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
    auto resetTimer = [this, kind] { kind == 1 ? SetNextUpgradeTime() : SetNextUpgradeTime2(); };
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player) {
        Release(home);
        co_return;
    }
    if (pressed == RewardUI::PressedButton::Close) {
        co_yield data->BuyRunner(kLocation, level, 0, false, hide, home);
        resetTimer();
        co_return;
    }
    if (pressed == RewardUI::PressedButton::Button2) {
        // The rewarded video is not part of this game yet: no video plays, so nothing is bought.
        Release(home);
        co_return;
    }
    if (data->_player->gems < skipGems) {
        auto answer = std::make_shared<int>(kUnanswered);
        co_yield TwoButton("GD_TITLE_BUY_GEMS", "GD_MSG_INSUFFICIENT_GEMS_BUY", answer);
        Release(home);
        co_return;
    }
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

} // namespace zb
