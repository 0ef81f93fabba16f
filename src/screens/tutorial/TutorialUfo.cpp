// The UFO's free runners: when a quick buy cannot be paid and a home is free, the UFO comes with a
// finger, and its next offer is the golden box with a free button alone. Using that button once ends
// this guidance for good.
#include "game/data/GameConfigModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/HomeMgr.h"
#include "game/home/UFOCtrl.h"
#include "platform/KeyValueSettings.h"
#include "screens/shop/NomletShop.h"
#include "screens/tutorial/TutorialMgr.h"
#include "screens/ufo/UFOBonusUI.h"

namespace zb {

void TutorialMgr::StartFree4Nomlet(int level)
{
    if (_treasureChestRemind || _remindPuttingToTrack || _remindPurchase || _runningBattleUnlocked ||
        CombatHudShows() || ShouldRemindCallbackNomlet() || _firstTimeNotEnoughCoins != 1)
        return;
    const Ref<UFOCtrl> ufo = UFOCtrl::_inst();
    const Ref<UFOBonusUI> offer = UFOBonusUI::_inst();
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    const Ref<HomeMgr> homes = HomeMgr::_inst();
    const auto config = rdm ? rdm->GameConfig() : nullptr;
    if (!ufo || !offer || !config || !homes || !rdm->_player)
        return;
    const Ref<NomletShop> shop = NomletShop::Inst();
    if (rdm->_player->max_unlocked_plane < config->ufo_unlock_level || !shop || shop->HasEnoughCoin(level) ||
        !homes->IsEmptySpaceAvailable())
        return;
    ufo->_state = UFOCtrl::State::Show;
    ufo->ShowFigter();
    offer->_force4Nomlet = true;
    _runningUFOTutorial = true;
}

void TutorialMgr::EndFree4Nomlet()
{
    if (_firstTimeNotEnoughCoins != 1)
        return;
    _firstTimeNotEnoughCoins = 0;
    KeyValueSettings::Current().SetInt(KEY_FIRST_TIME_NOT_ENOUGHT_COINS, 0);
}

} // namespace zb
