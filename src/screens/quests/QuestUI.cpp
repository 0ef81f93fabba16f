/*
 * Show starts DoShow, which settles the battle-unlock quest, prepares the login result's quest
 * list and copies its first entries into _quests for the scroll view. Update runs apart from this
 * and rewrites a balance label only when its number changes. RefreshBadge needs no open screen, as
 * it counts straight from the login result.
 */
#include "screens/quests/QuestUI.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "game/common/GameState.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LoginResultModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "screens/quests/QuestOrder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

const std::string kBattleUnlock = RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID;

bool BattlesOpen(const RemoteDataMgr& data)
{
    return data.IsBattleUnlocked();
}

} // namespace

void QuestUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("QuestUI", "dup instances");
        Destroy(OwnerRef());
    }
}

void QuestUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    _showCoroutine = OneRunAtATime(); // the routine keeps this object alive, so no handle may keep it
}

void QuestUI::Show()
{
    if (_showCoroutine.IsRunning())
        return;
    _showCoroutine.Start(DoShow());
}

Routine QuestUI::DoShow()
{
    _rdm = RemoteDataMgr::_inst();
    const bool battles = _rdm && BattlesOpen(*_rdm);
    // The label sits two levels below the group that is switched, so the whole ticket display
    // appears only once battles are open.
    if (_ticketsText)
        if (auto pill = _ticketsText->Owner().ParentObject())
            if (auto group = pill->ParentObject())
                group->SetActive(battles);
    AnalyticsMgr::LogHUDEvent(3, "open_quests");
    // Registered before the overlay appears, so the early returns below need not hide it
    // themselves.
    CoroutineMgr::RegisterCleanup(Cleanup([] { LoadingUI::HideLoadingUI(); }));
    LoadingUI::ShowLoadingUI("");
    if (!_scrollView) {
        Log::Error("QuestUI", "Scroll View is missing");
        co_return;
    }
    _quests.clear();
    _scrollView->Clear();
    SetActive(_emptyGO, false);
    SetActive(_canvasGO, true);
    // `battles` can be true only when _rdm was found, so _rdm needs no check of its own here.
    if (battles && !_rdm->IsQuestClaimed(kBattleUnlock)) {
        // The claim waits for the reward dialog to be free; that dialog lies under the overlay, so
        // the overlay steps aside meanwhile.
        LoadingUI::HideLoadingUI();
        co_yield _rdm->ClaimQuestReward(kBattleUnlock, true);
        LoadingUI::ShowLoadingUI("");
    }
    // Checked after the claim, because the manager or its login result may have changed during
    // that wait.
    if (!_rdm || !_rdm->_loginResult) {
        Log::Error("QuestUI", "No Quests Found");
        co_return;
    }
    // A reference, so the erase and the sort below change the login result's own list, not a copy.
    auto& quests = _rdm->_loginResult->quests;
    if (battles) {
        auto unlock =
            std::find_if(quests.begin(), quests.end(), [](const auto& q) { return q && q->id == kBattleUnlock; });
        if (unlock != quests.end())
            quests.erase(unlock);
    }
    SortQuests(quests);
    // The limit is raised to at least 0 before it becomes unsigned, as a negative one would turn
    // into a huge size. With 12 quests, a limit of 5 shows 5 and a limit of -1 shows none.
    const size_t shown = std::min(quests.size(), size_t(std::max(0, CurrentConfig().quest_ui_max_quests)));
    _quests.assign(quests.begin(), quests.begin() + ptrdiff_t(shown));
    _scrollView->SetCount(int(_quests.size()));
    _scrollView->Refill(0);
    SetActive(_emptyGO, _quests.empty());
    co_yield nullptr;
    // The scroll view is tested again because it may have gone during the yield.
    if (_scrollView)
        _scrollView->SetVerticalPosition(0);
}

std::shared_ptr<QuestModel> QuestUI::QuestAt(int index) const
{
    return index >= 0 && size_t(index) < _quests.size() ? _quests[size_t(index)] : nullptr;
}

void QuestUI::OnClose()
{
    SetActive(_canvasGO, false);
}

bool QuestUI::IsShowing() const
{
    return _canvasGO && _canvasGO->ActiveSelf();
}

void QuestUI::Update()
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        return;
    ShowBalance(_gemsText, data->_player->gems, _gems);
    ShowBalance(_coinsText, data->_player->sc_bank, _coins);
    ShowBalance(_ticketsText, data->_player->tickets, _tickets);
}

// `shown` holds the number last written to the label. It starts at -1, so a first balance of 0
// still differs and is drawn.
void QuestUI::ShowBalance(const Ref<Text>& label, int64_t value, int64_t& shown)
{
    if (value == shown)
        return;
    shown = value;
    SetText(label, LongStaticExtensions::ToFormatString(value));
}

void QuestUI::RefreshBadge()
{
    auto data = RemoteDataMgr::_inst();
    auto hud = HUD::Inst();
    if (!hud)
        return;
    int count = 0;
    if (data && data->_loginResult) {
        const bool battles = BattlesOpen(*data);
        // Once battles are open the unlock quest is left out, matching the list, which never
        // offers it then. Without login data the badge is set to 0.
        for (const auto& quest : data->_loginResult->quests)
            if (quest && quest->CompletionRatio() == 1.0f && !(battles && quest->id == kBattleUnlock))
                ++count;
    }
    hud->_questCounter.UpdateBadge(count);
}

} // namespace zb
