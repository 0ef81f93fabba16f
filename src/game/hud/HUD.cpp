/*
 * Shows the player's name, level, coins, gems, tickets and boosts, and opens the screens behind
 * its buttons. The player's values are pulled: Update reads the player model each frame, compares
 * it with what was last shown and rewrites only the labels that differ. A change of the highest
 * unlocked level also decides anew which features are visible and whether UFOCtrl may start a
 * showing. The end of a boost makes MainUICtrl refresh the earning rate.
 */
#include "game/hud/HUD.h"

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "game/common/GameState.h"
#include "game/common/PlayerNames.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/MainUICtrl.h"
#include "game/home/UFOCtrl.h"
#include "platform/Log.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "screens/inbox/Inbox.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "screens/quests/QuestUI.h"
#include "screens/settings/SettingUI.h"
#include "screens/shop/NomletShop.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/speedboost/SpeedBoostUI.h"
#include "screens/tickets/TicketShop.h"
#include "screens/ufo/UFOBonusUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr float kSlideSeconds = 0.4f;

template <class C>
void SetVisible(const Ref<C>& component, bool visible)
{
    if (component)
        component->Owner().SetActive(visible);
}

/// Rewrites `label` with `value` when it differs from the last shown one.
void ShowChanged(const Ref<Text>& label, int64_t value, int64_t& shown)
{
    if (value == shown)
        return;
    shown = value;
    if (label)
        label->SetText(std::to_string(value));
}

} // namespace

// Cuts by characters, not bytes, so a multi-byte character is never split. With a limit of, say,
// 10, a name of 10 characters stays whole and one of 11 keeps its first 9 and gains three dots.
std::string ShortPlayerName(const std::string& name)
{
    // Byte offsets of the character starts; continuation bytes are 10xxxxxx.
    std::vector<size_t> starts;
    for (size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= size_t(HUD::kMaxNameLength))
        return name;
    return name.substr(0, starts[HUD::kMaxNameLength - 1]) + "...";
}

void HUD::CounterRef::UpdateBadge(int value) const
{
    // Zero or less hides the badge; the number is written all the same.
    if (_counterObj)
        _counterObj->SetActive(value > 0);
    if (_counterText)
        _counterText->SetText(std::to_string(value));
}

void HUD::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("hud", "duplicated instance");
        Destroy(OwnerRef());
        return;
    }
}

void HUD::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void HUD::Start()
{
    _isShowing = true;
    for (const Ref<Text>& label : {_lvText, _playerName, _ticketText, _gemText})
        if (label)
            label->SetText("");
    if (_lvBar)
        _lvBar->transform().SetLocalScale({0, 1, 1});
}

void HUD::Update()
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        return;
    const PlayerModel& player = *data->_player;
    // `_name` holds nothing before the first player, so even an empty name is processed once. The
    // raw name is compared, while the label gets the shown form, shortened.
    if (!_name || player.name != *_name) {
        _name = player.name;
        if (_playerName)
            _playerName->SetText(ShortPlayerName(ShownPlayerName(player.name)));
    }
    if (player.max_unlocked_plane != _lv) {
        _lv = player.max_unlocked_plane;
        if (_lvText)
            _lvText->SetText(std::to_string(_lv));
        // The first player after login and every higher level may open features.
        UpdateFeatureStates();
    }
    ShowChanged(_ticketText, player.tickets, _tickets);
    ShowChanged(_gemText, player.gems, _gems);
    // While paused, `_coins` keeps the old value too, so the change is still noticed on release: a
    // bank that goes from 100 to 150 during the coin splash reads 100 until the pause ends, then
    // 150.
    if (player.sc_bank != _coins && !_pauseCoinsUpdate) {
        _coins = player.sc_bank;
        if (_coinsText)
            _coinsText->SetText(LongStaticExtensions::ToFormatString(player.sc_bank));
    }
    UpdateBoosts(player);
}

// Acts on the frame a boost ends, when the flag from an earlier frame is set but the boost is no
// longer in effect. Both boosts share `rateChanged`, so two that end together cause one rate
// update. A start only sets the flag and refreshes no rate from here.
void HUD::UpdateBoosts(const PlayerModel& player)
{
    bool rateChanged = false;
    if (auto offer = SpeedBoostUI::Inst()) {
        if (player.InSpeedBoostInEffect()) {
            if (_speedBoostTextUI && _speedBoostTextUI->GetText() != offer->_speedBoostRemaingTimeStr)
                _speedBoostTextUI->SetText(offer->_speedBoostRemaingTimeStr);
            _lastFrameSpeedBoost = true;
        } else if (_lastFrameSpeedBoost) {
            _lastFrameSpeedBoost = false;
            rateChanged = true;
            if (_speedBoostTextUI)
                _speedBoostTextUI->SetText(Localizer::Get("SPEED_X2"));
        }
    }
    if (UFOBonusUI::_inst()) {
        if (player.IsUFOBonusInEffect()) {
            _lastFrameUFOBoost = true;
        } else if (_lastFrameUFOBoost) {
            _lastFrameUFOBoost = false;
            rateChanged = true;
        }
    }
    if (rateChanged)
        if (auto field = MainUICtrl::_inst())
            field->UpdateRate();
}

void HUD::UpdateFeatureStates()
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        return;
    const GameConfigModel& config = CurrentConfig();
    const int highest = data->_player->max_unlocked_plane;
    SetVisible(_shopBtn, highest >= config.shop_unlock_level);
    const bool battles = data->IsBattleUnlocked();
    SetVisible(_battleBtn, battles);
    SetVisible(_leaderboardBtn, battles);
    SetActive(_ticketHUD, battles);
    SetVisible(_speedBoostBtn, highest >= config.speed_boost_unlock_level);
    SetActive(_questBtnObj, data->IsQuestSystemUnlocked());
    // UFOCtrl tests this flag only before a showing, so a saucer already out finishes its stay.
    // With an unlock level of 8, a highest level of 7 holds it back and 8 lets it come.
    if (auto ufo = UFOCtrl::_inst())
        ufo->_pauseUFO = highest < config.ufo_unlock_level;
}

void HUD::ShowHUD()
{
    _isShowing = true;
    Owner().SetActive(true);
    Ref<SceneObject> self = OwnerRef();
    Tween::MoveLocal(self, {0, 0, 0}, kSlideSeconds).SetEase(Ease::OutBack);
    // Only this tween carries the callback, so one slide releases free spawning once, and not
    // before the HUD is back in place.
    Tween::RotateLocal(self, {0, 0, 0}, kSlideSeconds).SetEase(Ease::OutBack).OnComplete([] {
        if (auto data = RemoteDataMgr::_inst())
            data->UnpauseFreeSpawning();
    });
}

void HUD::ShowShopFreeBarner(bool show)
{
    SetActive(_shopFreeGO, show);
}

// As in the handlers below, the screen is looked up at the tap; if it does not exist, the tap has
// no effect.
void HUD::OnBuyGems()
{
    if (auto store = PurchasingMgr::_inst())
        store->ShowStore();
}

void HUD::BuyNomlet()
{
    if (auto shop = NomletShop::Inst())
        shop->Show();
}

// Only opens the settings; a new name reaches the label through Update, once the player model
// carries it.
void HUD::OnEditName()
{
    if (auto settings = SettingUI::Inst())
        settings->Show();
}

void HUD::OnOpenQuests()
{
    if (auto quests = QuestUI::Inst())
        quests->Show();
}

void HUD::OnOpenLeaderboard()
{
    if (auto board = LeaderboardMgr::Inst())
        board->OnShow();
}

void HUD::OnFree()
{
    if (auto invite = InviteUICtrl::_inst())
        invite->Show(true);
}

void HUD::OnBuyTickets()
{
    if (auto shop = TicketShop::Inst())
        shop->Show();
}

void HUD::OnSpeedBoostButtonClicked()
{
    if (auto offer = SpeedBoostUI::Inst())
        offer->Show();
}

void HUD::OnOpenInbox()
{
    if (auto inbox = Inbox::Inst())
        inbox->Show();
}

} // namespace zb
