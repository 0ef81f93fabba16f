/*
 * Fills one row of the friends list from a shared friend model and turns the row's toggle and
 * buttons into actions on that friend. `ScrollCellContent` has to run first, because the handlers
 * read the model it stores in `_data`. A tick is written straight into that model, while a gift or
 * an invasion runs as a routine that goes on after the click has returned.
 */
#include "screens/social/FriendItemScrollReceiver.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/SFXPlayer.h"
#include "game/common/Widgets.h"
#include "game/data/RemoteDataMgr.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/social/SocialNetwork.h"
#include "screens/social/FacebookMgr.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/tickets/TicketShop.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

void PlayButton()
{
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("button", 0, -1);
}

} // namespace

void FriendItemScrollReceiver::ScrollCellContent(std::shared_ptr<FacebookDataResultModel> item)
{
    // A null item still replaces the old model, so the toggle and the buttons then act on no one.
    _data = std::move(item);
    if (!_data)
        return;
    const std::string id = _data->fb_acct ? _data->fb_acct->fb_id : "";
    SetText(_nameText, _data->fb_acct ? _data->fb_acct->name : "");
    if (_profilePic)
        if (auto* sdk = SocialNetwork::Current())
            _profilePic->DownloadImage(sdk->GraphHost() + "/" + EscapePathSegment(id) + "/picture?type=square");
    const bool canSend = _data->CanSend();
    if (_checkbox) {
        _checkbox->SetIsOn(_data->selected, false);
        _checkbox->SetInteractable(canSend);
    }
    // Without a player record the level stays empty. With one, a leaderboard rank of 3 gives
    // "Rank: 3"; with no leaderboard entry, a highest level of 12 gives "Lv. 12".
    std::string level;
    if (_data->player)
        level = _data->leaderboard ? "Rank: " + std::to_string(_data->leaderboard->rank)
                                   : "Lv. " + std::to_string(_data->player->max_unlocked_plane);
    if (!canSend)
        level += " " + Localizer::Get("TXT_ALREADY_SENT_TODAY");
    SetText(_lvText, level);
    SetText(_playerText, _data->requests ? Localizer::Get("MSG_SENT_NOMLET") : "");
}

void FriendItemScrollReceiver::OnToggle(bool on)
{
    if (_data)
        _data->selected = on;
}

void FriendItemScrollReceiver::OnGift()
{
    PlayButton();
    if (_data && _data->fb_acct)
        CoroutineMgr::StartCoroutine(DoGift(_data->fb_acct->fb_id));
}

// The id is taken by value because the routine outlives the click, and the row may show another
// friend by then.
Routine FriendItemScrollReceiver::DoGift(std::string friendId)
{
    if (auto facebook = FacebookMgr::Inst())
        co_yield facebook->SendNomletToFriend(friendId);
}

void FriendItemScrollReceiver::OnInvade()
{
    PlayButton();
    if (_data && _data->fb_acct)
        CoroutineMgr::StartCoroutine(DoInvade(_data->fb_acct->fb_id));
}

Routine FriendItemScrollReceiver::DoInvade(std::string friendId)
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    if (data->_player->tickets <= 0) {
        TicketShop::OfferWhenOutOfTickets();
        co_return;
    }
    // The HUD is looked up before the window is hidden, so without a HUD the window stays as it is
    // and no battle starts.
    auto hud = HUD::Inst();
    if (!hud)
        co_return;
    // The battle takes the screen: the window that started it steps aside.
    if (auto invite = InviteUICtrl::_inst())
        invite->Hide();
    hud->OnBattleButtonClicked("", friendId);
    AnalyticsMgr::LogGenericEvent(3, "friends", "invade", friendId);
}

} // namespace zb
