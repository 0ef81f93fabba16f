/*
 * Fills one cell of the runner shop's list and decides which way of buying it offers.
 * ScrollCellContent stores the row, shows its stats or masks them when the level is above the
 * player's highest, and then has UpdateBuyButton choose a single button from the shop's state.
 * Taps only play a sound and pass the level on to NomletShop, which handles the purchase. The coin
 * price last shown is remembered, so a later button update can tell when the label is out of date.
 */
#include "screens/shop/BuyRunnerLoopScrollReceiver.h"

#include "engine/scene/SceneObject.h"
#include "game/audio/SFXPlayer.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/RunnerConfig.h"
#include "game/views/NomletUI.h"
#include "screens/shop/NomletShop.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

const std::string kUnknown = "???";
constexpr float kUnknownFill = 0.1f;

// Without the data manager the price is 0.
int64_t CoinPrice(int level)
{
    auto data = RemoteDataMgr::_inst();
    return data ? data->GetNomletCoinPrice(level) : 0;
}

void PlayButtonSound()
{
    if (auto sound = SFXPlayer::_inst())
        sound->PlaySFX("button", 0, -1);
}

} // namespace

// 0 stands for a cell that has not been given a row yet.
int BuyRunnerLoopScrollReceiver::Level() const
{
    return _data._model ? _data._model->level : 0;
}

void BuyRunnerLoopScrollReceiver::ScrollCellContent(const RunnerConfig::RunnerData& row)
{
    // A row without a model is ignored, and the cell goes on showing and selling the row it had
    // before.
    if (!row._model)
        return;
    _data = row;
    const RunnerStatsModel& stats = *row._model;
    const int level = stats.level;
    SetText(_nameText, RunnerModel::GetNomletName(level));
    SetText(_levelText, FormatArgs(Localizer::Get("NOMLET_STATS_LV"), {std::to_string(level)}));
    // Cells are reused for different rows, so both branches set the model, lock, icons, texts and
    // bars in full; anything set in only one would carry over from the previous row.
    if (level > HighestLevel()) {
        if (_nomletUI2D)
            _nomletUI2D->DestroyNomlet();
        SetActive(_lock, true);
        for (const auto& icon : {_rock, _scissors, _paper})
            SetActive(icon, false);
        // This overwrites the real name set above, while the level label stays readable on a
        // locked row.
        for (const auto& label : {_nameText, _attackText, _speedText, _stealText, _hpText})
            SetText(label, kUnknown);
        for (const auto& bar : {_attackBarImg, _speedBarImg, _stealBarImg})
            SetFill(bar, kUnknownFill);
    } else {
        if (_nomletUI2D)
            _nomletUI2D->SpawnNomlet(level);
        SetActive(_lock, false);
        const auto type = stats.attribute;
        SetActive(_paper, type == RunnerStatsModel::Type::PAPER);
        SetActive(_scissors, type == RunnerStatsModel::Type::SCISSORS);
        // Rock is the fallback: any type other than paper or scissors shows it, so one icon is
        // always lit on an unlocked row.
        SetActive(_rock, type != RunnerStatsModel::Type::PAPER && type != RunnerStatsModel::Type::SCISSORS);
        const GameConfigModel& config = CurrentConfig();
        SetText(_attackText, std::to_string(stats.Acceleration()));
        SetText(_speedText, std::to_string(stats.TopSpeed()));
        SetText(_stealText, std::to_string(stats.Handling()));
        SetFill(_attackBarImg, float(stats.Acceleration()) / float(config.nomlet_max_attack));
        SetFill(_speedBarImg, float(stats.TopSpeed()) / float(config.nomlet_max_speed));
        SetFill(_stealBarImg, float(stats.Handling()) / float(config.nomlet_max_steal));
    }
    SetText(_buyWithAdText, Localizer::Get("MISC_FREE"));
    // Sets the remembered price for the new row before UpdateBuyButton compares against it.
    ShowCoinPrice();
    SetText(_buyWithGemsText, LongStaticExtensions::ToFormatString(stats.gem_price));
    UpdateBuyButton();
}

void BuyRunnerLoopScrollReceiver::ShowCoinPrice()
{
    _curCoinPrice = CoinPrice(Level());
    SetText(_buyWithCoinsText, LongStaticExtensions::ToFormatString(_curCoinPrice));
}

void BuyRunnerLoopScrollReceiver::UpdateBuyButton()
{
    auto shop = NomletShop::Inst();
    // Without a row or a shop the buttons stay as they are.
    if (!_data._model || !shop)
        return;
    const int level = Level();
    const int highest = HighestLevel();
    const GameConfigModel& config = CurrentConfig();
    // The first matching rule wins, so a free ad comes before coins, and coins before lock or
    // gems. A row that matches none of them keeps this starting value.
    ShownButton button = ShownButton::Coins;
    if (level > highest)
        button = ShownButton::None;
    else if (shop->CanShowFreePlaneAds() && level == shop->FreeAdLevel())
        button = ShownButton::Ad;
    else if (shop->CanPurchaseWithCoins(level))
        button = ShownButton::Coins;
    else if (level > highest - config.nomlet_gem_purchase_depth)
        button = ShownButton::Lock;
    else if (_data._model->gem_price > 0)
        button = ShownButton::Gems;
    // The price can have changed since the cell was filled; the label is rewritten only when it
    // differs from the remembered one.
    if (button == ShownButton::Coins && CoinPrice(level) != _curCoinPrice)
        ShowCoinPrice();
    // Names the highest level at which the lock rule above stops matching. With a depth of 4,
    // level 17 shows 21, because 17 > 21 - 4 is false.
    if (button == ShownButton::Lock)
        SetText(_buyWithLockText,
                FormatArgs(Localizer::Get("NOMLET_LOCK"), {std::to_string(level + config.nomlet_gem_purchase_depth)}));
    ShowButton(button);
}

void BuyRunnerLoopScrollReceiver::ShowButton(ShownButton button)
{
    // At most one of the four buttons is active afterwards, and None turns them all off.
    _shown = button;
    SetActive(_buyWithCoins, button == ShownButton::Coins);
    SetActive(_buyWithGems, button == ShownButton::Gems);
    SetActive(_buyWithAd, button == ShownButton::Ad);
    SetActive(_buyWithLock, button == ShownButton::Lock);
}

void BuyRunnerLoopScrollReceiver::OnBuyWithCoinsClicked()
{
    PlayButtonSound();
    if (auto shop = NomletShop::Inst())
        shop->OnBuyButtonClicked(Level(), false);
}

void BuyRunnerLoopScrollReceiver::OnBuyWithGemsClicked()
{
    PlayButtonSound();
    if (auto shop = NomletShop::Inst())
        shop->OnBuyButtonClicked(Level(), true);
}

void BuyRunnerLoopScrollReceiver::OnFreeVideoClicked()
{
    PlayButtonSound();
    if (auto shop = NomletShop::Inst())
        shop->OnFreeVideoBuyClicked(Level());
}

} // namespace zb
