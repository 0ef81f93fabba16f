// The quest list's order and its cells, without a server.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ToleratedSort.h"
#include "screens/quests/QuestItemScrollReceiver.h"
#include "screens/quests/QuestOrder.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

/// A quest with no data manager behind it: a goal of 0 counts as complete, any other as untouched.
std::shared_ptr<QuestModel> Quest(const std::string& id, int64_t sortOrder, bool complete, const std::string& key,
                                  int64_t reward = 1, const std::string& rewardKey = "gems")
{
    auto quest = std::make_shared<QuestModel>();
    quest->id = id;
    quest->sort_order = sortOrder;
    // Progress without a data manager is 0, so 0 of 0 is complete and 0 of 5 is not. The cell
    // tests below see the same quests as "(0/0)" and "(0/5)".
    quest->goal_quantity = complete ? 0 : 5;
    quest->goal_key = key;
    quest->reward_quantity = reward;
    quest->reward_key = rewardKey;
    // The description only repeats the id. No test here looks at it.
    quest->description = id;
    return quest;
}

// A null entry becomes the text "null", so that an expected order can name it like any quest.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<QuestModel>>& quests)
{
    std::vector<std::string> ids;
    for (const auto& q : quests)
        ids.push_back(q ? q->id : "null");
    return ids;
}

TEST(QuestOrder, EachRuleDecidesOnlyWhereTheOnesBeforeItTie)
{
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<QuestModel>> quests;
        std::vector<std::string> expected;
    };
    // Apart from the tie, each case lists its quests in the reverse of the expected order, so a
    // sort that does nothing would fail. Later rules are set against earlier ones: "done" has the
    // key "z" and still comes before "open" with "a", because completeness is asked first. As text
    // "runner_lv_12" would come before "runner_lv_9", since '1' is less than '9'; by number 9
    // comes before 12.
    const std::vector<Case> cases = {
        {"sort order first", {Quest("b", 2, true, "x"), Quest("a", 1, false, "x")}, {"a", "b"}},
        {"then the more complete", {Quest("open", 1, false, "a"), Quest("done", 1, true, "z")}, {"done", "open"}},
        {"levels by number",
         {Quest("lv12", 1, false, "runner_lv_12"), Quest("lv9", 1, false, "runner_lv_9")},
         {"lv9", "lv12"}},
        {"a key without a level as text",
         {Quest("runner", 1, false, "runner_lv_2"), Quest("merge", 1, false, "merge_any")},
         {"merge", "runner"}},
        {"a key that is only the mark falls back to text",
         {Quest("lv3", 1, false, "runner_lv_3"), Quest("bare", 1, false, "runner_lv_")},
         {"bare", "lv3"}},
        {"same key: the smaller reward",
         {Quest("big", 1, false, "k", 50), Quest("small", 1, false, "k", 5)},
         {"small", "big"}},
        {"ties keep their order",
         {Quest("first", 1, false, "k", 5), Quest("second", 1, false, "k", 5)},
         {"first", "second"}},
        {"null entries last", {nullptr, Quest("q", 1, false, "k")}, {"q", "null"}},
    };
    // Each case is copied, because SortQuests reorders the vector in place and the table is const.
    for (Case c : cases) {
        SortQuests(c.quests);
        EXPECT_EQ(Ids(c.quests), c.expected) << c.what;
    }
}

TEST(QuestOrder, AnOrderThatIsNotTransitiveStillSortsEveryQuestOnce)
{
    // "runner_lv_9" < "runner_lv_10" by number, but both sort after "runner_lv_1x" ... by text or
    // by number depending on the pair; the cycle must neither crash nor lose a quest.
    std::vector<std::shared_ptr<QuestModel>> quests;
    // Mixes keys with a level, the bare mark, a mark followed by a letter and plain text, so that
    // comparisons by number and by text meet in one list. Forty rounds of seven keys make 280
    // quests.
    const char* keys[] = {"runner_lv_10", "runner_lv_9", "runner_lv_", "runner_lv_x", "a", "runner_lv_2", "zz"};
    for (int round = 0; round < 40; ++round)
        for (const char* key : keys)
            quests.push_back(Quest(key + std::to_string(round), 1, false, key));
    std::vector<std::string> before = Ids(quests);
    SortQuests(quests);
    std::vector<std::string> after = Ids(quests);
    // No particular order is expected of such a list. Sorting both lists of ids leaves only the
    // question of whether the same ids are there, each as often as before.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);

    // A comparison that answers at random is the worst case; the sort still permutes.
    std::vector<int> numbers(300);
    for (int i = 0; i < 300; ++i)
        numbers[size_t(i)] = i;
    // A fixed start value gives the same sequence of answers in each run, so a failure can be
    // repeated.
    uint32_t state = 7;
    // The comparison ignores its arguments and may even call both a < b and b < a true. std::sort
    // has undefined behaviour with such a comparison; ToleratedSort must end and keep the
    // elements.
    ToleratedSort(numbers, [&](int, int) {
        // Unsigned arithmetic wraps around by definition, so the growing product is no overflow
        // error.
        state = state * 1664525u + 1013904223u;
        // Uses a higher bit of the state. The lowest bit would merely alternate, because the
        // multiplier and the increment are both odd.
        return (state >> 16) % 2 == 0;
    });
    std::sort(numbers.begin(), numbers.end());
    // After sorting, each number must equal its index, so a lost or doubled element shows at the
    // first place it shifts.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(numbers[size_t(i)], i);
}

// Wires one cell by hand, with the icons, texts and bar that ScrollCellContent fills, so the cell
// can be tested without the quest screen around it.
class QuestCell : public ::testing::Test {
protected:
    QuestCell()
        : _engine([this] {
              auto row = CreateUiObject("Cell", *SceneObject::Create("Root"));
              _cell = row->Owner().AddComponent<QuestItemScrollReceiver>();
              // The loop goes over the addresses of the cell's fields, so each icon is created and
              // stored in the same way.
              for (Ref<SceneObject>* icon : {&_cell->_gemImg, &_cell->_coinImg, &_cell->_ticketImg, &_cell->_chestImg})
                  *icon = CreateUiObject("Icon", row->Owner())->OwnerRef();
              _cell->_rewardQuantityText = CreateUiObject("Amount", row->Owner())->Owner().AddComponent<Text>();
              _cell->_progressText = CreateUiObject("Progress", row->Owner())->Owner().AddComponent<Text>();
              _cell->_progressBar = CreateUiObject("Bar", row->Owner())->OwnerRef();
          })
    {}

    /// Which icons show: gem, coin, ticket, chest.
    std::vector<bool> Icons() const
    {
        // ActiveSelf reads the icon's own switch, so the answer does not depend on whether its
        // parents are active.
        return {_cell->_gemImg->ActiveSelf(), _cell->_coinImg->ActiveSelf(), _cell->_ticketImg->ActiveSelf(),
                _cell->_chestImg->ActiveSelf()};
    }

    // Must stay declared before _engine. The lambda handed to _engine writes this member, so it
    // has to be constructed by then; initialised later, it would lose the cell.
    Ref<QuestItemScrollReceiver> _cell;
    test::HeadlessEngine _engine;
};

TEST_F(QuestCell, ShowsOneIconForTheRewardAndNoneForAKeyItDoesNotKnow)
{
    struct Case {
        const char* key;
        std::vector<bool> icons;
        const char* amount;
    };
    // Each case follows the one before in the same recycled cell.
    for (const Case& c :
         {Case{"gems", {true, false, false, false}, "x 1,500K"}, Case{"coins", {false, true, false, false}, "x 1,500K"},
          Case{"tickets", {false, false, true, false}, "x 1,500K"},
          Case{"battle_unlock", {false, false, false, true}, ""},
          Case{"stars", {false, false, false, false}, "x 1,500K"}}) {
        // The order of the cases matters: "stars" follows "battle_unlock", so the chest has to be
        // switched off and the emptied amount filled again. 1,500,000 is shortened to "1,500K".
        _cell->ScrollCellContent(Quest("q", 1, false, "k", 1'500'000, c.key));
        EXPECT_EQ(Icons(), c.icons) << c.key;
        EXPECT_EQ(_cell->_rewardQuantityText->GetText(), c.amount) << c.key;
    }
}

TEST_F(QuestCell, ProgressShowsCountsAndScalesTheBar)
{
    _cell->ScrollCellContent(Quest("open", 1, false, "k"));
    EXPECT_EQ(_cell->_progressText->GetText(), "(0/5)");
    EXPECT_FLOAT_EQ(_cell->_progressBar->transform().LocalScale().x, 0.0f);
    // With a goal of 0 the ratio would be 0 / 0. The bar has to be full here, with a scale of 1.
    _cell->ScrollCellContent(Quest("done", 1, true, "k"));
    EXPECT_EQ(_cell->_progressText->GetText(), "(0/0)");
    EXPECT_FLOAT_EQ(_cell->_progressBar->transform().LocalScale().x, 1.0f);
}

} // namespace
} // namespace zb
