// The HUD's buttons that no other play-through taps: the runner shop, the whole gem pill and the
// battle button each open what they name.
#include "screens/offers/OfferPlay.h"

#include "game/battle/CombatHUD.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "screens/shop/NomletShop.h"

namespace zb {
namespace {

using test::OfferGame;

bool ShopOpen()
{
    auto shop = NomletShop::Inst();
    return shop && shop->_canvasGO && shop->_canvasGO->ActiveSelf();
}

bool GemStoreOpen()
{
    auto store = PurchasingMgr::_inst();
    return store && store->IsShowing();
}

bool BattleShown()
{
    auto hud = CombatHUD::_inst();
    return hud && hud->IsActive();
}

TEST(HudButtons, TheShopTheGemPillAndTheBattleButtonOpenTheirScreens)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;

    ASSERT_TRUE(game.Tap("ShopButton"));
    ASSERT_TRUE(game.RunUntilServed([] { return ShopOpen() && test::Settled(); }));
    ASSERT_TRUE(game.Tap("ShopClose"));
    ASSERT_TRUE(game.RunUntil([] { return !ShopOpen(); }, 5));
    game.RunFor(1);
    if (GenericDialog::IsShowing()) // now and then closing the shop reminds of invites
        ASSERT_TRUE(game.Tap("DialogButtonCancel"));

    ASSERT_TRUE(game.Tap("Gems")); // the pill itself, not its plus
    ASSERT_TRUE(game.RunUntilServed([] { return GemStoreOpen() && test::Settled(); }));
    ASSERT_TRUE(game.Tap("GemStoreClose"));
    ASSERT_TRUE(game.RunUntil([] { return !GemStoreOpen(); }, 5));

    // The battle entry: a line-up when the player can race, else a dialog that says what is missing.
    ASSERT_TRUE(game.Tap("BattleButton"));
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing() || BattleShown(); }));
    game.Step();
    if (GenericDialog::IsShowing())
        EXPECT_TRUE(game.ShowsText("Nomlet")) << "the dialog names what is missing";
}

} // namespace
} // namespace zb
