// Quest claims, the opponent and the battle report, the player's name, the social network records,
// promo codes and messages.
#include "framework/routines/CoroutineMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "platform/Log.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "screens/quests/QuestUI.h"
#include "screens/rewards/MysteryBoxUI.h"

namespace zb {

// The id is taken by value and moved into the routine, whose frame then owns it across the yields.
// A reference could outlive the caller's string.
CoroutineHandle RemoteDataMgr::ClaimQuestReward(std::string questId, bool silent)
{
    return CoroutineMgr::StartCoroutine(DoClaimQuestReward(std::move(questId), silent));
}

// Posts the claim, takes player and quests from the reply, then deals with the reward by its key.
// The silent flag suppresses the already-claimed dialog and the mystery box, but not the state
// changes or the log.
Routine RemoteDataMgr::DoClaimQuestReward(std::string questId, bool silent)
{
    ShowOverlay();
    auto request = AwsNetworkRequest<ClaimQuestResponse>::Post("quests/claim", nullptr, nullptr,
                                                               QueryParameters{{"questId", questId}});
    co_yield request;
    auto response = ResponseOf<ClaimQuestResponse>(request);
    // Set before the reply is tested, so the caller receives the response on failure too.
    CoroutineMgr::SetReturnValue(response);
    HideOverlay();
    if (!response->Success() || !response->result) {
        if (!silent)
            co_yield ShowOkDialog("GD_TITLE_SORRY", "QW_MSG_ALREADY_CLAIMED");
        co_return;
    }
    const auto& reply = *response->result;
    // With false only _player is replaced; the player inside _loginResult stays as it was.
    TakePlayer(reply.player, false);
    if (_loginResult)
        _loginResult->quests = reply.quests;
    SetQuestClaimed(questId);
    // The reply may lack the claimed quest. The key is then empty and the quantity 0, so no reward
    // branch matches, and the event is still logged.
    const auto quest = reply.claimedQuest;
    const std::string rewardKey = quest ? quest->reward_key : std::string();
    const int64_t quantity = quest ? quest->reward_quantity : 0;
    // Waits for a busy reward dialog to finish before this claim goes on to its own box.
    while (IsRewardDialogBusy())
        co_yield nullptr;
    if (rewardKey == "gems" || rewardKey == "tickets" || rewardKey == "coins") {
        // The new balance comes with the reply's player, so no amount is added to _player here.
        LogBalanceChange(rewardKey, quantity, "quest", questId);
    } else if (rewardKey == "battle_unlock" && !silent) {
        auto box = ShowMysteryBox("MB_TITLE_OPEN", "MB_MSG_BATTLE_UNLOCK");
        co_yield box;
        using Pressed = MysteryBoxUI::PressedButton;
        // A box that ended without a result counts as closed, because ResultOr falls back to
        // Close.
        if (box.ResultOr(Pressed::Close) == Pressed::Button2) { // the battle button
            if (HasEnoughCars()) {
                if (auto screen = QuestUI::Inst())
                    screen->OnClose();
                co_yield nullptr;
                PressHudBattleButton();
            } else {
                // Not awaited: the event is logged and the HUD updated while this dialog may still
                // be open.
                ShowOkDialog("GD_TITLE_MORE_CARS", "GD_MSG_MORE_CARS");
            }
        }
    }
    LogEvent(1, "quests", "claimed", {questId, rewardKey, std::to_string(quantity)});
    UpdateHudFeatures();
}

CoroutineHandle RemoteDataMgr::GetOpponent(std::string opponentId, std::string fbId)
{
    return CoroutineMgr::StartCoroutine(DoGetOpponent(std::move(opponentId), std::move(fbId)));
}

// Either id may be empty, and an empty one is left out of the query. The reply uses the login
// model, of which only the player and the battle reward are kept.
Routine RemoteDataMgr::DoGetOpponent(std::string opponentId, std::string fbId)
{
    QueryParameters query;
    if (!opponentId.empty())
        query.Set("opponentId", opponentId);
    if (!fbId.empty())
        query.Set("opponentFbId", fbId);
    auto request = AwsNetworkRequest<LoginResultModel>::Get("racingcombat", nullptr, std::move(query));
    co_yield request;
    auto response = ResponseOf<LoginResultModel>(request);
    // A failed request keeps the previous opponent and reward. A success without a result clears
    // them to null and 0.
    if (response->Success()) {
        _opponent = response->result ? response->result->player : nullptr;
        _battleReward = response->result ? response->result->battleReward : 0;
    }
    CoroutineMgr::SetReturnValue(response);
}

CoroutineHandle RemoteDataMgr::Fight(std::string opponent, std::vector<std::string> roster)
{
    return CoroutineMgr::StartCoroutine(DoFight(std::move(opponent), std::move(roster)));
}

// Sends the roster, reports a win to the leaderboard and credits the loot to the local player. The
// point needs no _player, the credit does, hence two separate tests.
Routine RemoteDataMgr::DoFight(std::string opponent, std::vector<std::string> roster)
{
    auto request = AwsNetworkRequest<CombatResultModel>::Post("racingcombat", RequestBody::Json(std::move(roster)),
                                                              nullptr, QueryParameters{{"opponentId", opponent}});
    co_yield request;
    auto response = ResponseOf<CombatResultModel>(request);
    // Stored before success is tested, so a reply without a result leaves null here and not the
    // result of an earlier fight.
    _fightResponse = response->result;
    if (response->Success() && response->result && response->result->win) {
        if (auto board = LeaderboardMgr::Inst())
            board->ReportPoints(1);
    }
    if (response->Success() && response->result && response->result->win && _player) {
        // Shown at once; the next reply that carries the player brings the server's balance.
        int64_t won = 0, bank = 0;
        // If either sum leaves the int64_t range, the bank stays as it is. An amount of 300 and
        // 120 stolen give won = 420, and a bank of 1000 becomes 1420.
        if (!__builtin_add_overflow(response->result->amount, response->result->stolen, &won) &&
            !__builtin_add_overflow(_player->sc_bank, won, &bank))
            _player->sc_bank = bank;
    }
    CoroutineMgr::SetReturnValue(response);
}

CoroutineHandle RemoteDataMgr::SetName(std::string name)
{
    return CoroutineMgr::StartCoroutine(DoSetName(std::move(name)));
}

// The local name changes only once the server has accepted it. On failure the routine ends without
// a dialog, an event or a return value.
Routine RemoteDataMgr::DoSetName(std::string name)
{
    auto request = AwsNetworkRequest<std::string>::Post("setname", nullptr, nullptr, QueryParameters{{"name", name}});
    co_yield request;
    if (!ResponseOf<std::string>(request)->Success())
        co_return;
    if (_player)
        _player->name = name;
    LogEvent(3, "player", "name", {name});
}

CoroutineHandle RemoteDataMgr::UpdateFacebookRecord(FacebookAccountModel fbAcct)
{
    return CoroutineMgr::StartCoroutine(DoUpdateFacebookRecord(std::move(fbAcct)));
}

// The reply is not read; the yield keeps the routine going until the request has ended.
Routine RemoteDataMgr::DoUpdateFacebookRecord(FacebookAccountModel fbAcct)
{
    co_yield AwsNetworkRequest<std::string>::Post("fbid", RequestBody::Json(std::move(fbAcct)));
}

CoroutineHandle RemoteDataMgr::GetDataForFacebookUsers(std::vector<std::string> fbIds)
{
    return CoroutineMgr::StartCoroutine(DoGetDataForFacebookUsers(std::move(fbIds)));
}

// Hands the whole response to the caller, who has to test it. Nothing in the manager changes.
Routine RemoteDataMgr::DoGetDataForFacebookUsers(std::vector<std::string> fbIds)
{
    using Friends = std::vector<FacebookDataResultModel>;
    auto request = AwsNetworkRequest<Friends>::Post("fbplayers", RequestBody::Json(std::move(fbIds)));
    co_yield request;
    CoroutineMgr::SetReturnValue(ResponseOf<Friends>(request));
}

CoroutineHandle RemoteDataMgr::GetPromoReward(std::string promoCode)
{
    return CoroutineMgr::StartCoroutine(DoGetPromoReward(std::move(promoCode)));
}

Routine RemoteDataMgr::DoGetPromoReward(std::string promoCode)
{
    ShowOverlay();
    auto request =
        AwsNetworkRequest<PromoNetworkResult>::Get("promo", nullptr, QueryParameters{{"promo", std::move(promoCode)}});
    co_yield request;
    HideOverlay();
    auto reply = ResponseOf<PromoNetworkResult>(request)->result;
    if (!reply) {
        // A typed null pointer, not a bare nullptr, so the caller can read the return value as a
        // PromoCodeModel pointer in this case too.
        CoroutineMgr::SetReturnValue(std::shared_ptr<PromoCodeModel>());
        co_return;
    }
    // With true the player inside _loginResult is replaced along with _player. A reply without a
    // player changes neither, and the code is still returned.
    TakePlayer(reply->player, true);
    CoroutineMgr::SetReturnValue(reply->code);
}

CoroutineHandle RemoteDataMgr::GetAndShowMessages()
{
    return CoroutineMgr::StartCoroutine(DoGetAndShowMessages());
}

Routine RemoteDataMgr::DoGetAndShowMessages()
{
    co_yield AwsNetworkRequest<std::vector<MessageModel>>::Get("messages");
}

} // namespace zb
