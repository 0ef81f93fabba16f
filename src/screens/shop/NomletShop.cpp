/*
 * Runs the shop window and answers the level rules that its purchase routines ask about. Update
 * polls the player's wallet each frame, while opening, the free-gems detour and the loading of
 * offer times are coroutines. Every level rule is measured down from HighestLevel by depths in the
 * game config, so the same level can change its answer as the player advances. Offer times and the
 * last invite time are Unix seconds in memory and local time text in the settings, converted by
 * the two functions below.
 */
#include "screens/shop/NomletShop.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/GameState.h"
#include "game/common/Widgets.h"
#include "game/core/Saturate.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerConfig.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "screens/social/InviteUICtrl.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

// Caps only the quick-buy answer: a bound above this falls back to level 1.
constexpr int kMaxLevel = 30;

int64_t NowSeconds()
{
    return Clock::Current().UnixMillis() / 1000;
}

} // namespace

// The classic locale keeps the text independent of the process's global locale, so ParseLocalTime
// can read it back.
std::string FormatLocalTime(int64_t unixSeconds)
{
    const std::time_t time = std::time_t(unixSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

std::optional<int64_t> ParseLocalTime(const std::string& text)
{
    // get_time may accept fields without their leading zeros, so the length is held to exactly 19
    // characters first.
    if (text.size() != std::string_view("yyyy-MM-dd HH:mm:ss").size())
        return std::nullopt;
    std::tm local{};
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    // Reading must also use up the whole text; leftover characters make it unreadable.
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    // Minus one lets mktime work out whether daylight saving applied at that time; zero would
    // claim it did not and shift summer times.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    // mktime reports failure as -1, so the second just before the epoch also counts as unreadable.
    if (time == std::time_t(-1))
        return std::nullopt;
    return int64_t(time);
}

void NomletShop::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("shop", "dup instances");
        Destroy(OwnerRef());
        return;
    }
}

void NomletShop::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void NomletShop::Start()
{
    // Missing, empty or unreadable: the reminder counts from now.
    _lastInviteShow =
        ParseLocalTime(KeyValueSettings::Current().GetString(KEY_LAST_INVITE_SHOW)).value_or(NowSeconds());
    CoroutineMgr::StartCoroutine(DoLoadOfferTimes());
    CoroutineMgr::StartCoroutine(DoFreeAdCountdown());
}

void NomletShop::Update()
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        return;
    const PlayerModel& player = *data->_player;
    // The cached amounts start at -1, so a balance of 0 is still written once; after that the text
    // is rebuilt only when the amount changes.
    if (player.gems != _gems) {
        _gems = player.gems;
        if (_gemText)
            _gemText->SetText(LongStaticExtensions::ToFormatString(_gems));
    }
    if (player.sc_bank != _coins) {
        _coins = player.sc_bank;
        if (_coinText)
            _coinText->SetText(LongStaticExtensions::ToFormatString(_coins));
    }
    UpdateFreeBanner();
}

void NomletShop::UpdateFreeBanner()
{
    auto data = RemoteDataMgr::_inst();
    auto hud = HUD::Inst();
    if (!data || !data->IsLoginDone() || !hud)
        return;
    // The level can be zero or negative for a new player: highest level 3 with a depth of 5 gives
    // -2, and the banner stays hidden even when the cooldown is over.
    hud->ShowShopFreeBarner(FreeAdLevel() > 0 && _canShowFreePlaneAds);
}

int NomletShop::FreeAdLevel() const
{
    auto data = RemoteDataMgr::_inst();
    if (data && data->IsEnrolled(RemoteDataMgr::TUNED_FREE_DROPS_EXPERIMENT_ID)) {
        auto config = RunnerConfigDB::_inst();
        auto row = config ? config->GetStatsForLevel(HighestLevel()) : nullptr;
        // No stats row gives 0, which UpdateFreeBanner reads as no free runner.
        return row ? row->store_free_runner_level : 0;
    }
    return HighestLevel() - CurrentConfig().free_ad_nomlet_depth;
}

void NomletShop::Show()
{
    // The handle counts as running until DoShow ends, so repeated presses neither start a second
    // opening nor pause the drops again.
    if (!_showCoroutine.IsOver())
        return;
    if (auto data = RemoteDataMgr::_inst())
        data->PauseFreeSpawning();
    _showCoroutine = CoroutineMgr::StartCoroutine(DoShow());
}

Routine NomletShop::DoShow()
{
    AnalyticsMgr::LogHUDEvent(3, kLocation);
    // Registered before the loading window appears, so the early exits below need not hide it
    // themselves. The shop may be gone by then, hence the test of self.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        LoadingUI::HideLoadingUI();
        if (self)
            self->_showCoroutine = nullptr;
    }));
    LoadingUI::ShowLoadingUI("");
    if (auto field = MainUICtrl::_inst())
        co_yield field->Claim(false);
    if (!_scrollView) {
        Log::Error("UI", "Scroll View is missing");
        co_return;
    }
    _scrollView->Clear();
    auto config = RunnerConfigDB::_inst();
    if (!config) {
        Log::Error("UI", "RunnerConfigDB instance is null");
        co_return;
    }
    if (_canvasGO)
        _canvasGO->SetActive(true);
    // A missing configuration leaves an empty list, and the window still opens with no rows.
    _runners = config->_config ? config->_config->_runners : std::vector<RunnerConfig::RunnerData>{};
    _scrollView->SetCount(int(_runners.size()));
    _scrollView->Refill(0);
    // One frame passes between filling the list and scrolling it; the view is tested again because
    // it may vanish in that frame.
    co_yield nullptr;
    if (_scrollView)
        _scrollView->SetVerticalPosition(OpeningPosition());
}

// A position remembered by Close wins; -1 means the shop has not been closed yet. Otherwise the
// highest level decides: level 14 gives 10/26, about 0.38, level 2 gives -2/26 and is clamped to
// 0, and every level from 27 up ends at 1.
float NomletShop::OpeningPosition() const
{
    const int highest = HighestLevel();
    float position = 0;
    if (_scrollPosition >= 0)
        position = _scrollPosition;
    else
        position = highest <= 26 ? float(highest - 4) / 26.0f : float(highest - 1) / 26.0f;
    return std::clamp(position, 0.0f, 1.0f);
}

void NomletShop::Close()
{
    if (auto data = RemoteDataMgr::_inst())
        data->UnpauseFreeSpawning();
    // The position is read while the list is still shown, for OpeningPosition to use next time.
    if (_scrollView)
        _scrollPosition = _scrollView->VerticalPosition();
    if (_canvasGO)
        _canvasGO->SetActive(false);
    auto invite = InviteUICtrl::_inst();
    if (!invite)
        return;
    auto data = RemoteDataMgr::_inst();
    auto config = data ? data->GameConfig() : nullptr;
    const double minutes = config ? double(config->invite_friend_reminder_in_mins) : 60.0;
    const int64_t now = NowSeconds();
    // Fractions of a minute count: with the default of 60, 3599 seconds is too early and 3600 is
    // enough.
    if (double(now - _lastInviteShow) / 60.0 >= minutes) {
        invite->Show(false);
        _lastInviteShow = now;
        KeyValueSettings::Current().SetString(KEY_LAST_INVITE_SHOW, FormatLocalTime(now));
    }
}

void NomletShop::OnFreeGemClicked()
{
    CoroutineMgr::StartCoroutine(DoFreeGems());
}

Routine NomletShop::DoFreeGems()
{
    auto invite = InviteUICtrl::_inst();
    if (!invite)
        co_return;
    SetActive(_canvasGO, false);
    invite->Show(false);
    // A destroyed invite window also ends the wait, so the shop does not stay hidden for good.
    co_yield WaitUntil([invite] { return !invite || !invite->IsShowing(); });
    SetActive(_canvasGO, true);
}

bool NomletShop::CanBuyNomlet(int level) const
{
    auto data = RemoteDataMgr::_inst();
    auto homes = HomeMgr::_inst();
    if (!data || !data->_player || !homes || !homes->IsEmptySpaceAvailable())
        return false;
    // The saturating sum stops at the type's limit, so huge balances cannot wrap to a negative
    // number and fail the test.
    return SaturatingAdd(data->_player->sc_bank, data->_player->sc_unclaimed) >= data->GetNomletCoinPrice(level);
}

bool NomletShop::HasEnoughCoin(int level) const
{
    auto data = RemoteDataMgr::_inst();
    auto field = MainUICtrl::_inst();
    if (!data || !data->_player)
        return false;
    // Without the table controller the pot counts as 0 and the bank alone must cover the price.
    const int64_t pot = field ? field->Pot() : 0;
    return SaturatingAdd(data->_player->sc_bank, pot) >= data->GetNomletCoinPrice(level);
}

bool NomletShop::CanPurchaseWithCoins(int level) const
{
    // With highest level 10 and a depth of 4, level 6 sells for coins and level 7 does not; levels
    // 1 and 2 pass even when the difference is below them.
    return level == 1 || level == 2 || level <= HighestLevel() - CurrentConfig().nomlet_coins_purchase_depth;
}

// Repeats the last level tried with coins while it is still within the coin bound, otherwise
// offers the bound itself. With a bound of 6, a last level of 5 returns 5, while 8 or no earlier
// purchase returns 6. Price and free homes are not looked at here.
int NomletShop::GetNomletLevelForQuickBuy() const
{
    auto data = RemoteDataMgr::_inst();
    int bound = HighestLevel() - CurrentConfig().nomlet_coins_purchase_depth;
    if (bound <= 0)
        bound = 1;
    if (_lastPurchasedLevel == 1 || _lastPurchasedLevel == 2 ||
        (_lastPurchasedLevel >= 3 && _lastPurchasedLevel <= bound))
        return _lastPurchasedLevel;
    if (bound > kMaxLevel || !data || !data->GameConfig())
        return 1;
    return bound;
}

bool NomletShop::IsFreeUpgradeAvailable(int level) const
{
    const GameConfigModel& config = CurrentConfig();
    const int highest = HighestLevel();
    // With highest level 20, start 6 and end 3, levels 14 to 17 qualify if they also lie strictly
    // above the minimum. The offer time must have passed, not just been reached.
    return level > config.free_ad_upgrade_min_level_requirement && highest - config.free_ad_upgrade_start <= level &&
           level <= highest - config.free_ad_upgrade_end && NowSeconds() > _nextFreeUpgradeTime;
}

bool NomletShop::IsFreeUpgradeAvailable2(int level) const
{
    const GameConfigModel& config = CurrentConfig();
    const int highest = HighestLevel();
    // The second kind has its own window and timer and no minimum level. DoCoinPurchase asks for
    // it only when the first kind does not apply.
    return highest - config.free_ad_upgrade_up_start <= level && level <= highest - config.free_ad_upgrade_up_end &&
           NowSeconds() > _nextFreeUpgradeTime2;
}

void NomletShop::SetNextUpgradeTime()
{
    // The interval is in seconds, and the random part moves the next offer by up to a minute
    // either way. The second kind has no such shift.
    _nextFreeUpgradeTime = NowSeconds() + CurrentConfig().free_ad_upgrade_interval + Random::Range(-60, 60);
    KeyValueSettings::Current().SetString(SAVE_TIME_KEY, FormatLocalTime(_nextFreeUpgradeTime));
}

void NomletShop::SetNextUpgradeTime2()
{
    _nextFreeUpgradeTime2 = NowSeconds() + CurrentConfig().free_ad_upgrade_up_interval;
    KeyValueSettings::Current().SetString(SAVE_TIME_KEY2, FormatLocalTime(_nextFreeUpgradeTime2));
}

Routine NomletShop::DoLoadOfferTimes()
{
    // The fallback below computes a time from the game config's interval, so it runs only after
    // the login result has arrived.
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->_loginResult;
    });
    // A stored time that does not read counts as missing: the offer waits one interval.
    const auto first = ParseLocalTime(KeyValueSettings::Current().GetString(SAVE_TIME_KEY));
    if (first)
        _nextFreeUpgradeTime = *first;
    else
        SetNextUpgradeTime();
    const auto second = ParseLocalTime(KeyValueSettings::Current().GetString(SAVE_TIME_KEY2));
    if (second)
        _nextFreeUpgradeTime2 = *second;
    else
        SetNextUpgradeTime2();
}

// Switches only the list's object, not _canvasGO, so the rest of the window keeps its state while
// a purchase dialog is up.
void NomletShop::HideCanvas()
{
    if (_scrollView)
        _scrollView->Owner().SetActive(false);
}

void NomletShop::ShowCanvas()
{
    if (_scrollView)
        _scrollView->Owner().SetActive(true);
}

} // namespace zb
