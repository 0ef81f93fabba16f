/*
 * Builds the speed boost offer in one pass: the shared offer panel comes first, then the
 * SpeedBoostUI component on its root, then the widgets, which are stored in that component as they
 * are made. The texts that change at run time start empty. Clicks are bound last, when the buttons
 * exist, and reach the component through a Ref that is tested at the press.
 */
#include "scenes/speedboost/SpeedBoostScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "scenes/art/Palette.h"
#include "scenes/offers/OfferParts.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

constexpr Vec2 kButton{460, theme::kButtonHeight};

/// A column of buttons standing on the panel's foot; `height` reaches up to the description, and
/// `alignment` places the buttons in it.
Ref<RectTransform> Group(RectTransform& panel, const std::string& name, float height, Vec2 alignment)
{
    // The pivot at the foot makes the offset of 40 the gap below the group, so a height of 380
    // spans 40 to 420 above the panel's foot and a height of 240 spans 40 to 280. The width of 480
    // leaves 10 on each side of a 460-wide button.
    auto group = CreateUiObject(name, panel.Owner());
    group->Place({0.5f, 0}, {0, 40}, {480, height});
    group->SetPivot({0.5f, 0});
    auto layout = group->Owner().AddComponent<VerticalLayout>();
    layout->SetSpacing(24);
    layout->SetChildAlignment(alignment);
    return group;
}

} // namespace

Ref<SpeedBoostUI> BuildSpeedBoostOffer()
{
    const offers::OfferPanel offer = offers::Panel("SpeedBoost", "SPEEDBOOST_UI_TITLE", {640, 980});
    auto ui = offer.root->Owner().AddComponent<SpeedBoostUI>();
    ui->_canvasObj = offer.canvas->OwnerRef();
    auto hero = offers::Hero(*offer.panel, "SpeedHero", "⚡", palette::kSunflower, 112, 190);
    auto tag = CreateUiObject("Times", hero->Owner());
    tag->Place({1, 0}, {60, -10}, {100, 60});
    // The radius of 30 is half the tag's height of 60, so its ends are fully round.
    theme::Rounded(*tag, 30, palette::kTomato)->SetRaycastTarget(false);
    theme::Label(tag->Owner(), "TimesText", "x2", 38, palette::kWhite)
        ->Owner()
        .GetComponent<RectTransform>()
        ->Stretch(6, 2, 6, 2);
    ui->_descTextUI = offers::Body(*offer.panel, "SpeedDescription", "", 330, {560, 110}, 34);

    // The running boost's time, in tomato; empty while none runs.
    ui->_tickerTextUI = theme::Label(offer.panel->Owner(), "SpeedTickerText", "", 52, palette::kTomato);
    ui->_tickerTextUI->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -450}, {300, 70});

    // The free try stands alone, in the middle of the room that the ticker and the paid buttons share.
    auto free = Group(*offer.panel, "SpeedFreeTry", 380, {0.5f, 0.5f});
    const offers::WideButton tryIt =
        offers::Wide(free->Owner(), "SpeedFreeTryButton", "🎁", "SPEEDBOOST_UI_FREE_TRY", palette::kMint, kButton);
    // The groups are stored as whole objects because they overlap: the free button's centre lies
    // 230 above the foot, inside the paid group's 40 to 280, so showing both would stack the
    // buttons on each other.
    ui->_freeTryObj = free->OwnerRef();

    auto paid = Group(*offer.panel, "SpeedPaid", 240, {0.5f, 0});
    const offers::WideButton gems =
        offers::Wide(paid->Owner(), "SpeedGemButton", "", "OFFER_USE_GEMS", palette::kSky, kButton);
    const offers::WideButton video =
        offers::Wide(paid->Owner(), "SpeedVideoButton", "▶️", "SPEEDBOOST_UI_WATCH_VIDEO", palette::kPlum, kButton);
    const offers::WideButton share =
        offers::Wide(paid->Owner(), "SpeedShareButton", "📣", "SPEEDBOOST_UI_SHARE", palette::kTomato, kButton);
    // The gem button was given an empty icon; its gem comes with the price chip, whose text is
    // kept for the price.
    ui->_gemPriceTextUI = offers::PriceChip(gems, "💎");
    ui->_gemButton = gems.button;
    ui->_adButton = video.button;
    ui->_fbButton = share.button;
    ui->_adButtonObj = video.button->OwnerRef();
    ui->_verticalLayoutObj = paid->OwnerRef();

    // Friends who join earn the player gems: the gift opens the invite window.
    auto freeGems = theme::RoundButton(offer.panel->Owner(), "SpeedFreeGems", "🎁", "", palette::kSky, 84);
    freeGems->Owner().GetComponent<RectTransform>()->Place({0, 1}, {14, -14}, {84, 84});

    auto close = offers::CloseCross(*offer.panel, "SpeedBoostClose");
    Ref<SpeedBoostUI> ref = ui;
    theme::BindClick(tryIt.button, ref, &SpeedBoostUI::OnFreeTryClicked);
    theme::BindClick(gems.button, ref, &SpeedBoostUI::OnGemButtonClicked);
    theme::BindClick(video.button, ref, &SpeedBoostUI::OnAdsButtonClicked);
    theme::BindClick(share.button, ref, &SpeedBoostUI::OnFacebookClicked);
    theme::BindClick(freeGems, ref, &SpeedBoostUI::OnFreeGems);
    theme::BindClick(close, ref, &SpeedBoostUI::Hide);
    return ui;
}

} // namespace zb
