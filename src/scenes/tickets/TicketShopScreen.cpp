/*
 * Builds the ticket shop's widgets and wires them to a TicketShop component, which it returns. An
 * offer panel comes first, then two cards side by side, then a button at the foot of each card,
 * and the clicks last. Card hands its labels back through reference parameters, and the builder
 * stores those the component needs in its fields.
 */
#include "scenes/tickets/TicketShopScreen.h"

#include "engine/scene/SceneObject.h"
#include "scenes/art/Palette.h"
#include "scenes/offers/OfferParts.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

// The cards are centred at x -152 and 152, so 286 of width leaves a gap of 18 between them and 25
// to each edge of the 640 panel.
constexpr Vec2 kCardSize{286, 470};

/// A cream-on-cream card with a heading, a ticket picture and an amount tag.
Ref<RectTransform> Card(RectTransform& panel, const std::string& name, float x, const std::string& heading,
                        const std::string& icon, Color tone, Ref<Text>& amount, Ref<Text>& title)
{
    auto card = CreateUiObject(name, panel.Owner());
    // With the pivot on the top edge, the card runs from 250 to 720 below the panel's top, out of
    // 800.
    card->Place({0.5f, 1}, {x, -250}, kCardSize);
    card->SetPivot({0.5f, 1});
    theme::Rounded(*card, 30, theme::Darker(palette::kCream, 0.93f))->SetRaycastTarget(false);
    title = theme::LocalizedLabel(card->Owner(), name + "Heading", heading, 34, palette::kCocoa);
    title->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -18}, {260, 50});
    title->Owner().GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    auto hero = offers::Hero(*card, name + "Picture", icon, tone, 96, 180);
    // The tag is a child of the picture and the parent of the amount label, so switching the tag
    // off hides both shape and number.
    auto tag = CreateUiObject("Tag", hero->Owner());
    tag->Place({1, 0}, {40, -24}, {96, 56});
    theme::Rounded(*tag, 28, palette::kTomato)->SetRaycastTarget(false);
    amount = theme::Label(tag->Owner(), name + "Amount", "", 34, palette::kWhite);
    amount->Owner().GetComponent<RectTransform>()->Stretch(6, 2, 6, 2);
    return card;
}

} // namespace

Ref<TicketShop> BuildTicketShop()
{
    const offers::OfferPanel offer = offers::Panel("TicketShop", "TICKETSHOP_TITLE", {640, 800});
    auto shop = offer.root->Owner().AddComponent<TicketShop>();
    shop->_canvasGO = offer.canvas->OwnerRef();
    auto intro = offers::Body(*offer.panel, "TicketShopIntro", "TICKETSHOP_INTRO", 96, {560, 110}, 34);
    (void)intro;

    Ref<Text> packTitle, videoTitle, videoAmount;
    auto pack =
        Card(*offer.panel, "TicketPack", -152, "TICKETSHOP_PACK", "🎟️", palette::kPlum, shop->_gemCount, packTitle);
    auto video = Card(*offer.panel, "TicketVideo", 152, "TICKETSHOP_FREE_TICKETS", "🎬", palette::kSunflower,
                      videoAmount, videoTitle);
    // The video card shows no amount: this reaches the tag through its label and hides it whole.
    videoAmount->Owner().ParentObject()->SetActive(false);
    shop->_title = packTitle;
    // For the video card it is the heading, not the hidden amount, that the component keeps.
    shop->_freeCount = videoTitle;

    const offers::WideButton gems =
        offers::Wide(pack->Owner(), "TicketBuyButton", "💎", "", palette::kSky, {250, theme::kButtonHeight}, false);
    // Place takes anchor, offset and size together, so the size is repeated when the button moves
    // to the card's foot.
    gems.button->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 24}, {250, theme::kButtonHeight});
    gems.button->Owner().GetComponent<RectTransform>()->SetPivot({0.5f, 0});
    shop->_gems = gems.caption;
    const offers::WideButton ad = offers::Wide(video->Owner(), "TicketVideoButton", "▶️", "TICKETSHOP_WATCH_VIDEO",
                                               palette::kPlum, {250, theme::kButtonHeight});
    ad.button->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 24}, {250, theme::kButtonHeight});
    ad.button->Owner().GetComponent<RectTransform>()->SetPivot({0.5f, 0});
    ad.caption->SetFontSize(30);
    shop->_video = ad.caption;
    shop->_adButton = ad.button;

    // Friends who join earn the player gems: the gift opens the invite window.
    auto freeGems = theme::RoundButton(offer.panel->Owner(), "TicketShopFreeGems", "🎁", "", palette::kSky, 84);
    freeGems->Owner().GetComponent<RectTransform>()->Place({0, 1}, {14, -14}, {84, 84});

    auto close = offers::CloseCross(*offer.panel, "TicketShopClose");
    Ref<TicketShop> ref = shop;
    theme::BindClick(gems.button, ref, &TicketShop::OnBuyWithGems);
    theme::BindClick(ad.button, ref, &TicketShop::OnAdVideo);
    theme::BindClick(freeGems, ref, &TicketShop::OnFree);
    theme::BindClick(close, ref, &TicketShop::OnClose);
    return shop;
}

} // namespace zb
