/*
 * Builds the gem store, its award popup and the purchase sheet out of themed widgets.
 * BuildGemStore puts a PurchasingMgr on the store's root and fills its references to texts, tiles
 * and popup parts; clicks are bound back to that component or to a tile's IAPEntry. Store and
 * popup are built once and start hidden, while ShowStoreSheet makes a new sheet on each call and
 * destroys it once it is answered. The sheet's two buttons and its SheetGuard share one answer
 * function, and whichever comes first takes it, so the asker hears one result.
 */
#include "scenes/gemstore/GemStoreScreen.h"

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

/// Tells the sheet's asker when the sheet goes with its scene before an answer: that is a cancel.
class SheetGuard final : public Component {
public:
    std::function<void()> onGone;

protected:
    void OnDestroy() override
    {
        // The member is emptied before the call, so the function cannot run a second time.
        if (auto gone = std::exchange(onGone, nullptr))
            gone();
    }
};

constexpr int kStoreSortOrder = 620; // over the offers, whose shortfall of gems opens it
// The award covers the store, and the sheet covers both.
constexpr int kPopupSortOrder = 650;
constexpr int kSheetSortOrder = 1100;
constexpr int kTiles = 6;
constexpr Vec2 kTileSize{300, 270};

// `text` must exist and already hold a localization key, such as GD_BTN_OK; the localizer goes on
// the text's own object.
void Localize(const Ref<Text>& text)
{
    text->Owner().AddComponent<AutoLocalizer>();
}

Ref<Button> KeyButton(SceneObject& parent, const std::string& name, const std::string& key, Color color)
{
    auto button = theme::ColorButton(parent, name, key, color);
    Localize(button->Owner().GetComponentInChildren<Text>(true));
    return button;
}

/// Gem piles that grow with the pack: one to three gems.
std::string GemPile(int index)
{
    // With six tiles, 0 and 1 show one gem, 2 and 3 show two, 4 and 5 show three; the label in
    // BuildTile shrinks from size 64 to 52 once there is more than one.
    return index < 2 ? "💎" : index < 4 ? "💎💎" : "💎💎💎";
}

Ref<IAPEntry> BuildTile(SceneObject& parent, int index)
{
    auto tile = CreateUiObject("GemTile" + std::to_string(index), parent);
    // Even tiles go left and odd ones right, two to a row: tile 3 lands at x 158, y 300 - 290 =
    // 10. Tiles of 300 by 270 then leave gaps of 16 across and 20 down, so these steps have to
    // change along with kTileSize.
    const float x = index % 2 == 0 ? -158.0f : 158.0f;
    const float y = 300.0f - float(index / 2) * 290.0f;
    tile->Place({0.5f, 0.5f}, {x, y}, kTileSize);
    theme::Rounded(*tile, 26, palette::kWhite);
    auto inner = CreateUiObject("Face", tile->Owner());
    inner->Stretch(8, 8, 8, 8);
    theme::Rounded(*inner, 20, palette::kSky.WithAlpha(0.16f));

    auto entry = tile->Owner().AddComponent<IAPEntry>();
    auto pile = theme::Label(tile->Owner(), "Pile", GemPile(index), index < 2 ? 64 : 52, palette::kWhite);
    auto pileRect = pile->Owner().GetComponent<RectTransform>();
    pileRect->Place({0.5f, 1}, {0, -30}, {260, 80});
    pileRect->SetPivot({0.5f, 1});

    entry->_gemCount = theme::Label(tile->Owner(), "GemCount", "", 40, palette::kCocoa);
    auto countRect = entry->_gemCount->Owner().GetComponent<RectTransform>();
    countRect->Place({0.5f, 1}, {0, -108}, {260, 48});
    countRect->SetPivot({0.5f, 1});

    // The bonus: a ribbon in the corner and the pack's count without it, both hidden without a bonus.
    auto bonus = CreateUiObject("Bonus", tile->Owner());
    bonus->Stretch();
    auto ribbonRect = CreateUiObject("Ribbon", bonus->Owner());
    ribbonRect->Place({0, 1}, {-6, 10}, {140, 44});
    ribbonRect->SetPivot({0, 1});
    theme::Disc(*ribbonRect, palette::kTomato);
    auto ribbon = theme::LocalizedLabel(ribbonRect->Owner(), "BonusText", "GEMSTORE_BONUS", 24, palette::kWhite);
    ribbon->Owner().GetComponent<RectTransform>()->Stretch(6, 2, 6, 2);
    entry->_originalCount = theme::Label(bonus->Owner(), "OriginalCount", "", 24, palette::kCocoa.WithAlpha(0.6f));
    auto originalRect = entry->_originalCount->Owner().GetComponent<RectTransform>();
    originalRect->Place({1, 1}, {-16, -12}, {120, 32});
    originalRect->SetPivot({1, 1});
    // The old count is struck through, so that it reads as what the pack held before the bonus.
    auto strike = CreateUiObject("Strike", entry->_originalCount->Owner());
    // A child of the count, so it moves and hides with it; its width is fixed at 88 and does not
    // follow the length of the number.
    strike->Place({0.5f, 0.5f}, {0, 0}, {88, 3});
    theme::Rounded(*strike, 1.5f, palette::kTomato.WithAlpha(0.85f));
    // The entry gets the parent of ribbon, count and strike, so one switch shows or hides all
    // three.
    entry->_originalCountGO = bonus->OwnerRef();

    auto buy = theme::ColorButton(tile->Owner(), "Buy" + std::to_string(index), "", palette::kMint);
    auto buyRect = buy->Owner().GetComponent<RectTransform>();
    buyRect->Place({0.5f, 0}, {0, 22}, {240, 84});
    buyRect->SetPivot({0.5f, 0});
    // The price has no label of its own: it is the text of the buy button, blank until the entry's
    // text is set.
    entry->_USD = buy->Owner().GetComponentInChildren<Text>(true);
    Ref<IAPEntry> ref = entry;
    theme::BindClick(buy, ref, &IAPEntry::Buy);
    return entry;
}

void BuildPopup(PurchasingMgr& store)
{
    // A root of its own, so hiding the store's canvas does not hide the award.
    auto root = theme::CanvasRoot("GemAwardCanvas", kPopupSortOrder);
    auto canvas = CreateUiObject("GemAward", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "GemAwardPanel", "GEMSTORE_AWARD_TITLE");
    panel->Place({0.5f, 0.5f}, {0, 0}, {560, 560});
    // Has to come before other labels are added: at this point the only texts under the panel are
    // those that theme::Panel made, so the search finds the title and not, say, the amount.
    Localize(panel->Owner().GetComponentInChildren<Text>(true));

    auto message = theme::LocalizedLabel(panel->Owner(), "AwardMessage", "GEMSTORE_AWARD_MSG", 34, palette::kCocoa);
    message->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -120}, {480, 50});
    auto gem = theme::Label(panel->Owner(), "AwardGem", "💎", 96, palette::kWhite);
    gem->Owner().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-90, 40}, {130, 130});
    store._popupAmount = theme::Label(panel->Owner(), "AwardAmount", "", 64, palette::kSky);
    store._popupAmount->Owner().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {70, 40}, {240, 90});

    auto balance = CreateUiObject("AwardBalance", panel->Owner());
    balance->Place({0.5f, 0.5f}, {0, -70}, {420, 60});
    theme::Disc(*balance, palette::kSky.WithAlpha(0.18f));
    auto caption = theme::LocalizedLabel(balance->Owner(), "BalanceCaption", "GEMSTORE_BALANCE", 28, palette::kCocoa);
    caption->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {20, 0}, {220, 50});
    caption->Owner().GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    store._popupBalanceText = theme::Label(balance->Owner(), "AwardBalanceText", "", 34, palette::kCocoa);
    store._popupBalanceText->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {-20, 0}, {160, 50});
    store._popupBalanceText->Owner().GetComponent<RectTransform>()->SetPivot({1, 0.5f});
    // The caption and the figure sit inside this object, so the balance line can be switched as a
    // whole, apart from the rest of the popup.
    store._popupBalanceGO = balance->OwnerRef();

    auto ok = KeyButton(panel->Owner(), "AwardOk", "GD_BTN_OK", palette::kMint);
    ok->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 80}, {260, theme::kButtonHeight});
    Ref<PurchasingMgr> ref = RefOf(store);
    theme::BindClick(ok, ref, &PurchasingMgr::OnClicked);
    store._popupGO = canvas->OwnerRef();
    canvas->Owner().SetActive(false);
}

} // namespace

Ref<PurchasingMgr> BuildGemStore()
{
    auto root = theme::CanvasRoot("GemStoreCanvas", kStoreSortOrder);
    auto canvas = CreateUiObject("GemStore", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "GemStorePanel", "GEMSTORE_TITLE");
    panel->Place({0.5f, 0.5f}, {0, -20}, {690, 1110});
    Localize(panel->Owner().GetComponentInChildren<Text>(true));
    // The component sits on the root and not on the canvas below it: the canvas is what gets
    // hidden, and the component's object stays active while the store is closed.
    auto store = root->Owner().AddComponent<PurchasingMgr>();
    store->_storeUI = canvas->OwnerRef();

    const theme::Pill gems = theme::WalletPill(panel->Owner(), "GemStoreGems", "💎", palette::kSky);
    gems.rect->Place({0.5f, 1}, {0, -104}, {260, 64});
    gems.rect->SetPivot({0.5f, 1});
    store->_currentBalanceText = gems.amount;

    auto grid = CreateUiObject("Tiles", panel->Owner());
    grid->Stretch(0, 30, 0, 190);
    for (int i = 0; i < kTiles; ++i)
        store->_entries.push_back(BuildTile(grid->Owner(), i));

    Ref<PurchasingMgr> ref = store;
    auto freeGems = theme::ColorButton(panel->Owner(), "GemStoreFreeGems", "", palette::kSunflower);
    freeGems->Owner().GetComponent<RectTransform>()->Place({1, 1}, {-30, -98}, {170, 76});
    auto freeCount = freeGems->Owner().GetComponentInChildren<Text>(true);
    freeCount->SetFontSize(32);
    freeCount->Owner().GetComponent<RectTransform>()->Stretch(64, 4, 12, 4);
    // The icon is attached to the object that holds the count, as its sibling and not its child,
    // so it keeps its own placing when the count's rectangle is changed.
    auto freeIcon = theme::Label(freeCount->Owner().ParentObject()->GetComponent<RectTransform>()->Owner(), "Icon",
                                 "🎁", 36, palette::kWhite);
    freeIcon->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {14, 0}, {48, 48});
    store->_freeGemCountText = freeCount;
    theme::BindClick(freeGems, ref, &PurchasingMgr::OnFree);
    theme::CloseCross(panel->Owner(), "GemStoreClose", theme::Calls(ref, &PurchasingMgr::CloseStore));
    BuildPopup(*store);
    // Hidden only once everything is wired; the caller gets a closed store.
    canvas->Owner().SetActive(false);
    return store;
}

// `productTitle` and `price` are shown as given, without a lookup, while the other texts are
// localization keys. `answer` must hold a function, since the buttons close the sheet only while
// there is one left to call.
void ShowStoreSheet(const std::string& productTitle, const std::string& price, std::function<void(bool)> answer)
{
    auto root = theme::CanvasRoot("StoreSheetCanvas", kSheetSortOrder);
    theme::Backdrop(root->Owner());
    auto sheet = CreateUiObject("StoreSheet", root->Owner());
    sheet->Place({0.5f, 0}, {0, -30}, {720, 560});
    sheet->SetPivot({0.5f, 0});
    theme::Rounded(*sheet, 40, palette::kCream);
    auto grip = CreateUiObject("Grip", sheet->Owner());
    grip->Place({0.5f, 1}, {0, -22}, {90, 10});
    theme::Disc(*grip, palette::kCocoa.WithAlpha(0.3f));

    auto title =
        theme::LocalizedLabel(sheet->Owner(), "SheetTitle", "STORESHEET_TITLE", 30, palette::kCocoa.WithAlpha(0.75f));
    title->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -64}, {600, 40});
    auto icon = theme::Label(sheet->Owner(), "SheetIcon", "💎", 70, palette::kWhite);
    icon->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {-230, -128}, {110, 110});
    auto product = theme::Label(sheet->Owner(), "SheetProduct", productTitle, 40, palette::kCocoa);
    product->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {60, -146}, {460, 54});
    auto cost = theme::Label(sheet->Owner(), "SheetPrice", price, 38, palette::kMint);
    cost->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {60, -200}, {460, 50});
    auto note = theme::LocalizedLabel(sheet->Owner(), "SheetNote", "STORESHEET_NO_CHARGE", 28, palette::kTomato);
    note->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -262}, {620, 44});

    // The reply is copied into both buttons, and a plain std::function captured by value would be
    // copied with it, leaving each button its own answer. Behind a shared pointer there is one,
    // and emptying it is seen by the buttons and the guard alike.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    Ref<SceneObject> rootRef = root->OwnerRef();
    auto guard = root->Owner().AddComponent<SheetGuard>();
    guard->onGone = [shared] {
        if (auto call = std::exchange(*shared, nullptr))
            call(false);
    };
    auto reply = [shared, rootRef](bool buy) {
        // Taking the answer first is what keeps the result single. On Buy the shared function
        // becomes null, the root is destroyed, the guard's OnDestroy finds nothing left and stays
        // silent, and then the asker hears true. Taken after Destroy, the guard could report a
        // cancel for a purchase. A second click finds null and returns.
        auto call = std::exchange(*shared, nullptr);
        if (!call)
            return;
        if (rootRef)
            Destroy(rootRef);
        // Called last and through locals alone, so it does not depend on the captures of a button
        // that is going away, and the asker may open another sheet from inside its answer.
        call(buy);
    };
    auto buy = KeyButton(sheet->Owner(), "SheetBuy", "STORESHEET_BUY", palette::kMint);
    buy->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {150, 110}, {280, theme::kButtonHeight});
    buy->onClick.Connect([reply] { reply(true); });
    auto cancel = KeyButton(sheet->Owner(), "SheetCancel", "STORESHEET_CANCEL", palette::kTomato);
    cancel->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {-150, 110}, {280, theme::kButtonHeight});
    cancel->onClick.Connect([reply] { reply(false); });
}

} // namespace zb
