/*
 * Builds the leaderboard's HUD widget and its screen, and hands the parts to HUD and
 * LeaderboardMgr, whose methods answer the clicks. BuildMetaButtons has to run first: the labels
 * and badge it makes travel in a LeaderboardWidget to BuildLeaderboardScreen, which stores them in
 * the manager. The screen lays two pages over the same area, each a list above a fixed row for the
 * player. List rows read the manager's data when they are bound, while the player's own rows are
 * handed over unfilled.
 */
#include "scenes/leaderboard/LeaderboardScreen.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MirrorWithText.h"
#include "game/hud/HUD.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/ScreenFrame.h"
#include "scenes/theme/Theme.h"
#include "screens/leaderboard/LeaderboardEntry.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

// Lower than kOfferSortOrder, which is 600, so an offer opened over the leaderboard is drawn on
// top of it.
constexpr int kLeaderboardSortOrder = 520;
// The row height given to both lists. The insets in NameAndScore are cut for it: 118 - 60 - 14
// leaves the name 44 units and 118 - 16 - 60 leaves the score 42, so change them together.
constexpr float kRowHeight = 118;

// The label starts empty. Its style is copied, edited and set back whole, so the size and colour
// given to theme::Label survive the change of alignment.
Ref<Text> Aligned(SceneObject& parent, const std::string& name, float size, Color color, TextAlign align)
{
    auto label = theme::Label(parent, name, "", size, color);
    TextStyle style = label->Style();
    style.align = align;
    label->SetStyle(style);
    return label;
}

/// The medals and the rank number in the row's left column.
void RankColumn(SceneObject& card, RankLabels& labels)
{
    auto column = CreateUiObject("Rank", card);
    column->Place({0, 0.5f}, {22, 3}, {100, 100});
    column->SetPivot({0, 0.5f});
    // `slot` is a reference to a field of `labels`, so assigning to it in the loop fills the row
    // itself; a plain Ref would fill only the temporary Medal.
    struct Medal {
        const char* name;
        const char* glyph;
        Ref<SceneObject>& slot;
    };
    for (const Medal& medal :
         {Medal{"FirstPlace", "🥇", labels._firstPlaceImg}, Medal{"SecondPlace", "🥈", labels._secondPlaceImg},
          Medal{"ThirdPlace", "🥉", labels._thirdPlaceImg}}) {
        auto glyph = theme::Label(column->Owner(), medal.name, medal.glyph, 66, palette::kWhite);
        glyph->Owner().GetComponent<RectTransform>()->Stretch();
        medal.slot = glyph->OwnerRef();
    }
    // The number and the three medals are stretched over the same 100 by 100 column and none is
    // hidden here, so the code that fills the row decides which one is seen.
    labels._rankText = theme::Label(column->Owner(), "RankText", "", 40, palette::kCocoa);
    labels._rankText->Owner().GetComponent<RectTransform>()->Stretch();
}

// Stretch takes its insets as left, bottom, right, top. The left inset of 134 clears the rank
// column, which ends at 22 + 100 = 122. The score stops 360 from the right because the reward
// strip takes 26 + 330 = 356 there.
void NameAndScore(SceneObject& card, RankLabels& labels)
{
    labels._playerNameText = Aligned(card, "Name", 32, palette::kCocoa, TextAlign::Left);
    labels._playerNameText->Owner().GetComponent<RectTransform>()->Stretch(134, 60, 26, 14);
    labels._scoreText = Aligned(card, "Score", 26, palette::kPlum, TextAlign::Left);
    labels._scoreText->Owner().GetComponent<RectTransform>()->Stretch(134, 16, 360, 60);
}

/// A small reward chip in the row's reward strip: an icon and its amount.
Ref<SceneObject> RewardChip(SceneObject& strip, const std::string& name, const char* glyph, Ref<Text>& amount)
{
    auto chip = CreateUiObject(name, strip);
    // Three chips fit the strip: 3 x 100 and two gaps of 8 make 316 of its 330 units.
    chip->SetSizeDelta({100, 46});
    theme::Disc(*chip, palette::kCream);
    auto icon = theme::Label(chip->Owner(), "Icon", glyph, 26, palette::kWhite);
    icon->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {6, 0}, {34, 34});
    icon->Owner().GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    amount = Aligned(chip->Owner(), "Amount", 24, palette::kCocoa, TextAlign::Left);
    amount->Owner().GetComponent<RectTransform>()->Stretch(42, 4, 8, 4);
    return chip->OwnerRef();
}

/// The strip at the foot of the row, right of the score, where the rewards line up from the right.
Ref<RectTransform> RewardStrip(SceneObject& card)
{
    auto strip = CreateUiObject("Rewards", card);
    strip->Place({1, 0}, {-26, 16}, {330, 46});
    strip->SetPivot({1, 0});
    auto layout = strip->Owner().AddComponent<HorizontalLayout>();
    layout->SetSpacing(8);
    layout->SetChildAlignment({1, 0.5f});
    return strip;
}

/// A row of either page. A player's name or a bare number tells no direction: in a right-to-left
/// language the row runs from the right as `words` (the screen's title) do, its rewards from the left.
Ref<LeaderboardEntry> BuildRankingRow(SceneObject& parent, const std::string& name, const Ref<Text>& words)
{
    auto card = theme::RowCard(parent, name);
    auto row = card->Owner().AddComponent<LeaderboardEntry>();
    RankColumn(card->Owner(), *row);
    NameAndScore(card->Owner(), *row);
    auto strip = RewardStrip(card->Owner());
    row->_gemGO = RewardChip(strip->Owner(), "GemReward", "💎", row->_gemText);
    row->_ticketGO = RewardChip(strip->Owner(), "TicketReward", "🎟️", row->_ticketText);
    row->_coinGO = RewardChip(strip->Owner(), "CoinReward", "🪙", row->_coinText);
    MirrorWithText::Add(card->Owner(), words, true);
    return row;
}

// Shares the rank, name and score helpers with BuildRankingRow but has no reward strip, so a
// layout change in those helpers moves the rows of both pages.
Ref<LeaderboardRevenueEntry> BuildRevenueRow(SceneObject& parent, const std::string& name, const Ref<Text>& words)
{
    auto card = theme::RowCard(parent, name);
    auto row = card->Owner().AddComponent<LeaderboardRevenueEntry>();
    RankColumn(card->Owner(), *row);
    NameAndScore(card->Owner(), *row);
    MirrorWithText::Add(card->Owner(), words, true);
    return row;
}

/// A scrolling list filling `page` above the player's own row.
Ref<RecyclingList> List(SceneObject& page, const std::string& name, RecyclingList::CreateRow create,
                        RecyclingList::BindRow bind)
{
    auto viewport = CreateUiObject(name, page);
    // The bottom inset of 150 leaves room for the own row's strip of 136 and a gap of 14.
    viewport->Stretch(0, 150, 0, 0);
    return theme::CardList(*viewport, std::move(create), std::move(bind), kRowHeight);
}

/// The strip at the page's foot that holds the player's own row.
Ref<RectTransform> OwnRowStrip(SceneObject& page)
{
    // Anchored to both bottom corners with no extra width, so the strip is as wide as the page.
    // The inner "Row" is returned, not the strip: it is 136 - 8 - 8 = 120 high, which lets the
    // tinted back show above and below the card.
    auto strip = CreateUiObject("OwnRow", page);
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, 136});
    strip->SetAnchoredPosition({0, 0});
    auto back = CreateUiObject("Back", strip->Owner());
    back->Stretch(2, 0, 2, 0);
    theme::Rounded(*back, 26, palette::kSunflower.WithAlpha(0.55f))->SetRaycastTarget(false);
    auto row = CreateUiObject("Row", strip->Owner());
    row->Stretch(0, 8, 0, 8);
    return row;
}

// Both pages get the same rectangle, so only one may be active at a time, which Pages sees to. The
// top inset of 292 leaves space for the title, the countdown and the tabs.
Ref<RectTransform> Page(RectTransform& panel, const std::string& name)
{
    auto page = CreateUiObject(name, panel.Owner());
    page->Stretch(14, 24, 14, 292);
    return page;
}

/// A tab button with the marker under it that shows while its page does.
Ref<Button> Tab(RectTransform& panel, const std::string& name, const std::string& key, Color color, float x,
                Ref<SceneObject>& marker)
{
    auto tab = theme::ColorButton(panel.Owner(), name, key, color);
    tab->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {x, -176}, {300, 84});
    tab->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    auto mark = CreateUiObject(name + "Marker", tab->Owner());
    mark->Place({0.5f, 0}, {0, -20}, {150, 10});
    theme::Disc(*mark, palette::kCocoa);
    marker = mark->OwnerRef();
    return tab;
}

/// Shows one page and its tab's marker, hides the other.
struct Pages {
    Ref<SceneObject> ranking, revenue, rankingMarker, revenueMarker;
    void Show(bool rankingShown) const
    {
        // Each object is paired with the state it should have: Show(false) turns the ranking page
        // and its marker off, the revenue page and its marker on. An empty ref is skipped.
        for (const auto& [object, shown] : {std::pair{ranking, rankingShown}, std::pair{rankingMarker, rankingShown},
                                            std::pair{revenue, !rankingShown}, std::pair{revenueMarker, !rankingShown}})
            if (object)
                object->SetActive(shown);
    }
};

// The list calls the first lambda to make a row and the second to fill one for an index. The
// second looks into `_data` at that moment, so new data needs no new list, and with no data yet
// the row is left alone.
void BindRankingPage(LeaderboardMgr& manager, RectTransform& page, const Ref<Text>& words)
{
    Ref<LeaderboardMgr> managerRef = RefOf(manager);
    manager._scrollView = List(
        page.Owner(), "RankingList",
        [words](SceneObject& content) { return BuildRankingRow(content, "RankingRow", words)->OwnerRef(); },
        [managerRef](SceneObject& row, int index) {
            auto entry = row.GetComponent<LeaderboardEntry>();
            if (!managerRef || !entry || !managerRef->_data)
                return;
            const auto& rows = managerRef->_data->highRankers;
            // With 3 rankers, indexes 0 to 2 are filled; an index of 3 or -1 leaves the row as it
            // was, which on a reused row means its former content.
            if (index >= 0 && size_t(index) < rows.size())
                entry->ScrollCellContent(rows[size_t(index)]);
        });
    auto own = OwnRowStrip(page.Owner());
    auto row = BuildRankingRow(own->Owner(), "PlayerRankingRow", words);
    row->Owner().GetComponent<RectTransform>()->Stretch();
    manager._playerInfo = row;
}

// Works as BindRankingPage does, but over `_revenueData`, which is checked on its own, so either
// page can have rows while the other has none.
void BindRevenuePage(LeaderboardMgr& manager, RectTransform& page, const Ref<Text>& words)
{
    Ref<LeaderboardMgr> managerRef = RefOf(manager);
    manager._revenueScrollView = List(
        page.Owner(), "RevenueList",
        [words](SceneObject& content) { return BuildRevenueRow(content, "RevenueRow", words)->OwnerRef(); },
        [managerRef](SceneObject& row, int index) {
            auto entry = row.GetComponent<LeaderboardRevenueEntry>();
            if (!managerRef || !entry || !managerRef->_revenueData)
                return;
            const auto& rows = managerRef->_revenueData->highPlayers;
            if (index >= 0 && size_t(index) < rows.size())
                entry->ScrollCellContent(rows[size_t(index)]);
        });
    auto own = OwnRowStrip(page.Owner());
    auto row = BuildRevenueRow(own->Owner(), "PlayerRevenueRow", words);
    row->Owner().GetComponent<RectTransform>()->Stretch();
    manager._playerRevenueInfo = row;
}

/// A round button at the HUD's left edge with its caption on a ribbon below it.
Ref<Button> LeftEdgeButton(SceneObject& hud, const std::string& name, const std::string& icon, const std::string& key,
                           Color color, float y)
{
    constexpr float kDiameter = 100;
    auto button = theme::RoundButton(hud, name, icon, "", color, kDiameter);
    auto rect = button->Owner().GetComponent<RectTransform>();
    rect->Place({0, 1}, {22, y}, {kDiameter, kDiameter});
    // With the pivot in the top left corner `y` is the button's top edge: tops at -200 and -350
    // leave 50 units between two buttons of 100, where the upper one's caption goes.
    rect->SetPivot({0, 1});
    auto ribbon = CreateUiObject("Caption", button->Owner());
    ribbon->Place({0.5f, 0}, {0, -14}, {124, 36});
    theme::Rounded(*ribbon, 18, palette::kCocoa)->SetRaycastTarget(false);
    auto caption = theme::LocalizedLabel(ribbon->Owner(), name + "Caption", key, 24, palette::kCream);
    caption->Owner().GetComponent<RectTransform>()->Stretch(8, 2, 8, 2);
    return button;
}

} // namespace

// The quest parts go straight into the HUD's fields, while the leaderboard's labels are returned,
// because the manager that takes them is made later by BuildLeaderboardScreen.
LeaderboardWidget BuildMetaButtons(HUD& hud)
{
    SceneObject& root = hud.Owner();
    Ref<HUD> hudRef = RefOf(hud);
    auto quests = LeftEdgeButton(root, "QuestButton", "📜", "HUD_QUESTS", palette::kSunflower, -200);
    const theme::Badge questBadge = theme::CornerBadge(quests->Owner(), "QuestBadge", "0");
    hud._questBtnObj = quests->OwnerRef();
    hud._questCounter._counterObj = questBadge.object;
    hud._questCounter._counterText = questBadge.text;
    theme::BindClick(quests, hudRef, &HUD::OnOpenQuests);

    auto board = LeftEdgeButton(root, "LeaderboardButton", "🏆", "HUD_LEADERBOARD", palette::kPlum, -350);
    hud._leaderboardBtn = board;
    theme::BindClick(board, hudRef, &HUD::OnOpenLeaderboard);
    LeaderboardWidget widget;
    const theme::Badge pending = theme::CornerBadge(board->Owner(), "LeaderboardBadge", "0");
    widget.counter = pending.text;
    widget.counterObject = pending.object;
    auto chip = CreateUiObject("RankChip", board->Owner());
    chip->Place({0, 1}, {-14, 14}, {58, 40});
    theme::Disc(*chip, palette::kSunflower);
    auto rank = theme::Label(chip->Owner(), "LeaderboardRank", "", 26, palette::kCocoa);
    rank->Owner().GetComponent<RectTransform>()->Stretch(6, 2, 6, 2);
    widget.rank = rank;
    auto timer = CreateUiObject("LeaderboardTimer", board->Owner());
    timer->Place({0.5f, 0}, {0, -54}, {118, 32}); // no wider than the column beside the track
    theme::Rounded(*timer, 16, palette::kCream)->SetRaycastTarget(false);
    widget.countdown = theme::Label(timer->Owner(), "LeaderboardCountdown", "", 20, palette::kCocoa);
    widget.countdown->Owner().GetComponent<RectTransform>()->Stretch(8, 2, 8, 2);
    // Gates show these once the login says so.
    quests->Owner().SetActive(false);
    board->Owner().SetActive(false);
    return widget;
}

Ref<LeaderboardMgr> BuildLeaderboardScreen(const LeaderboardWidget& widget)
{
    const theme::ScreenFrame frame = theme::FullScreen("Leaderboard", kLeaderboardSortOrder, "LEADERBOARD_TITLE");
    auto panel = frame.panel;
    auto manager = frame.root->Owner().AddComponent<LeaderboardMgr>();
    // The manager sits on the root and gets the screen as a separate object, so switching the
    // screen off need not switch off the manager's own object.
    manager->_mainGO = frame.screen->OwnerRef();
    manager->_widgetCoundownText = widget.countdown;
    manager->_widgetRankText = widget.rank;
    manager->_widgetCounterText = widget.counter;
    manager->_widgetCounterGO = widget.counterObject;

    manager->_countdownText = theme::Label(panel->Owner(), "LeaderboardEnds", "", 30, palette::kCocoa);
    manager->_countdownText->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -96}, {600, 44});

    auto ranking = Page(*panel, "RankingPage");
    auto revenue = Page(*panel, "RevenuePage");
    // Takes the first Text found in the panel as the title, and the rows follow its direction. A
    // text put ahead of the title would be picked instead.
    const Ref<Text> title = panel->Owner().GetComponentInChildren<Text>(true);
    BindRankingPage(*manager, *ranking, title);
    BindRevenuePage(*manager, *revenue, title);

    Ref<LeaderboardMgr> managerRef = manager;
    // The markers are empty here; the Tab calls fill them through references. The click lambdas
    // copy `pages`, so they must be made after both calls: an earlier copy would keep an empty
    // marker, which Show passes over silently.
    Pages pages{ranking->OwnerRef(), revenue->OwnerRef(), {}, {}};
    auto wins = Tab(*panel, "WinsTab", "LEADERBOARD_TAB_WINS", palette::kPlum, -156, pages.rankingMarker);
    auto money = Tab(*panel, "RevenueTab", "LEADERBOARD_TAB_REVENUE", palette::kSky, 156, pages.revenueMarker);
    pages.Show(true);
    wins->onClick.Connect([managerRef, pages] {
        pages.Show(true);
        if (managerRef)
            managerRef->OnWinsButtonClicked();
    });
    money->onClick.Connect([managerRef, pages] {
        pages.Show(false);
        if (managerRef)
            managerRef->OnRevenueButtonClicked();
    });

    theme::BindClick(frame.close, managerRef, &LeaderboardMgr::CloseLeaderboard);
    return manager;
}

} // namespace zb
