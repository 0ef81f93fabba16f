/*
 * Assembles the offline bonus from the shared offer parts, stores the labels and objects that
 * change in OfflineBonusUI, and binds the three buttons to its methods. The component sits on the
 * offer's root, and the canvas it is given starts hidden.
 */
#include "scenes/offline/OfflineBonusScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "scenes/art/Palette.h"
#include "scenes/offers/OfferParts.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"

namespace zb {

Ref<OfflineBonusUI> BuildOfflineBonus()
{
    constexpr Vec2 kButton{480, theme::kButtonHeight};
    const offers::OfferPanel offer = offers::Panel("OfflineBonus", "OFFLINE_BONUS_TITLE", {640, 940});
    auto ui = offer.root->Owner().AddComponent<OfflineBonusUI>();
    ui->_canvasObj = offer.canvas->OwnerRef();
    auto hero = offers::Hero(*offer.panel, "OfflineHero", "💰", palette::kSunflower, 112, 190);
    auto moon = theme::Label(hero->Owner(), "Moon", "🌙", 70, palette::kWhite);
    moon->Owner().GetComponent<RectTransform>()->Place({1, 1}, {76, 40}, {90, 90});
    // The box runs from 326 to 476 below the panel's top. The button stack starts at 940 - 40 -
    // 360 = 540, so 64 units stay free between them.
    ui->_earningsText = offers::Body(*offer.panel, "OfflineEarnings", "", 326, {560, 150}, 36);

    auto buttons = CreateUiObject("OfflineButtons", offer.panel->Owner());
    buttons->Place({0.5f, 0}, {0, 40}, {500, 360});
    buttons->SetPivot({0.5f, 0});
    auto layout = buttons->Owner().AddComponent<VerticalLayout>();
    // Two gaps of 24 leave 312 of the 360 units, so three buttons fit while kButtonHeight is at
    // most 104.
    layout->SetSpacing(24);
    layout->SetChildAlignment({0.5f, 0});
    // The video and gem captions start empty and untranslated, since OfflineBonusUI holds both
    // labels; only collect has a fixed key.
    const auto video = offers::Wide(buttons->Owner(), "OfflineVideo", "▶️", "", palette::kPlum, kButton, false);
    const auto gems = offers::Wide(buttons->Owner(), "OfflineGems", "💎", "", palette::kSky, kButton, false);
    const auto collect =
        offers::Wide(buttons->Owner(), "OfflineCollect", "🪙", "OFFLINE_BONUS_COLLECT", palette::kMint, kButton);
    ui->_adsText = video.caption;
    ui->_gemsText = gems.caption;
    ui->_freeVideoButtonObj = video.button->OwnerRef();

    Ref<OfflineBonusUI> ref = ui;
    theme::BindClick(video.button, ref, &OfflineBonusUI::OnAdsButtonClicked);
    theme::BindClick(gems.button, ref, &OfflineBonusUI::OnGemButtonClicked);
    theme::BindClick(collect.button, ref, &OfflineBonusUI::OnCloseButtonClicked);
    return ui;
}

} // namespace zb
