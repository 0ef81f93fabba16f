// The lists of cards scroll by the mouse as a player uses it: a drag that starts on a card's face
// (not on one of its buttons) moves the list and coasts on after the release, and the wheel over a
// card scrolls it too.
#include "screens/offers/OfferPlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "screens/quests/QuestUI.h"
#include "screens/shop/NomletShop.h"

namespace zb {
namespace {

using test::OfferGame;

struct ListCase {
    const char* button;
    const char* card; ///< the name of each row's card
    std::function<Ref<RecyclingList>()> list;
};

/// Whether `point` lies on a card named `card` of `list` and on none of its buttons.
bool OnACardsFace(test::GameDriver& game, const RecyclingList& list, const std::string& card, Vec2 point)
{
    auto content = list.GetComponent<ScrollView>()->Content();
    for (const auto& row : content->Owner().Children()) {
        const SceneObject* found = row->Name() == card ? row.get() : nullptr;
        for (const auto& child : row->Children())
            if (child->Name() == card)
                found = child.get();
        if (found && found->ActiveSelf() && found->GetComponent<RectTransform>()->ScreenRect().Contains(point)) {
            const Ref<SceneObject> hit = game.ObjectAt(point);
            return !(hit && hit->GetComponentInParent<Button>());
        }
    }
    return false;
}

TEST(ListScrolling, ADragFromACardsFaceAndTheWheelOverItScrollEveryList)
{
    const std::vector<ListCase> cases = {
        {"ShopButton", "ShopRow", [] { return NomletShop::Inst() ? NomletShop::Inst()->_scrollView : nullptr; }},
        {"QuestButton", "QuestRow", [] { return QuestUI::Inst() ? QuestUI::Inst()->_scrollView : nullptr; }},
    };
    const test::TempFolder folder;
    // The shipped experiments, which hold the quests, and the shop and quests open from the start.
    test::ServerAssets assets(folder.path());
    assets.Config({{"shop_unlock_level", 0}, {"quests_unlock_level", 0}});
    OfferGame play(folder, assets);
    test::GameDriver& game = play.game;
    for (const ListCase& list : cases) {
        SCOPED_TRACE(list.button);
        ASSERT_TRUE(game.Tap(list.button));
        ASSERT_TRUE(game.RunUntilServed([&] { return list.list() && test::Settled(); }));
        game.RunFor(1);
        auto scroll = list.list()->GetComponent<ScrollView>();
        ASSERT_TRUE(scroll);
        ASSERT_GT(scroll->ContentRect().h, scroll->ViewRect().h + 200) << "the list is longer than its window";
        scroll->SetVerticalPosition(0);
        game.Step();

        // A point on the first card, left of its buttons, below its top edge.
        const Rect view = list.list()->Owner().GetComponent<RectTransform>()->ScreenRect();
        const Vec2 face{view.x + view.w * 0.08f, view.yMax() - view.h * 0.06f};
        ASSERT_TRUE(OnACardsFace(game, *list.list(), list.card, face));

        game.DragBetween(face, face + Vec2{0, view.h * 0.25f});
        const float dragged = scroll->VerticalPosition();
        EXPECT_GT(dragged, 0.02f) << "the drag moved the list towards its end";
        game.RunFor(1);
        EXPECT_GT(scroll->VerticalPosition(), dragged) << "the list coasted on after the release";

        scroll->SetVerticalPosition(0);
        game.Step();
        game.WheelAt(face, -3);
        EXPECT_GT(scroll->VerticalPosition(), 0.01f) << "the wheel turned towards the player scrolled down";
        game.WheelAt(face, 5);
        EXPECT_EQ(scroll->VerticalPosition(), 0.0f) << "and back up to the start";
        ASSERT_TRUE(game.Tap(std::string(list.button) == "ShopButton" ? "ShopClose" : "QuestClose"));
        game.RunFor(1);
        if (GenericDialog::IsShowing())
            ASSERT_TRUE(game.Tap("DialogButtonCancel"));
    }
}

} // namespace
} // namespace zb
