// The tutorial's life, its messages, the home lock, its preferences and its queries on the table.
#include "screens/tutorial/TutorialMgr.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/InventoryModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/KeyValueSettings.h"
#include "screens/rewards/RewardUI.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

void SetInteractable(const Ref<Button>& button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

/// The runner model that a home shows now: its battle runner in battle mode, else its home runner.
RunnerModelPtr ActiveModel(const Ref<RunnerHome>& home)
{
    if (!home)
        return nullptr;
    const Ref<RunnerCtrl> runner = home->_runner();
    // The model can be null even when the home holds a runner, so callers test the result as well.
    return runner ? runner->_model : nullptr;
}

// Goes by the runner alone, without asking for its model.
bool HoldsRunner(const Ref<RunnerHome>& home)
{
    return home && home->_runner();
}

/// The table's homes, read in place: the reminders ask every frame.
const std::vector<Ref<RunnerHome>>& Homes()
{
    // The empty list is static because the function returns a reference, which must stay valid
    // when there is no home manager.
    static const std::vector<Ref<RunnerHome>> none;
    const Ref<HomeMgr> homes = HomeMgr::_inst();
    return homes ? homes->_homes : none;
}

// Points into the live list, so use it at once and don't keep it across a co_yield. Null means no
// manager, which callers keep apart from an empty list.
const std::vector<RunnerModelPtr>* Runners()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    return rdm ? &rdm->_runners : nullptr;
}

/// A cached flag preference: read on first use, true only for 1, stored only when it changes.
bool ReadFlag(int& cache, const char* key)
{
    // A negative cache means "not read yet". A key that was never stored gives 0, so the flag
    // starts false and later calls no longer touch the settings.
    if (cache < 0)
        cache = KeyValueSettings::Current().GetInt(key, 0);
    return cache == 1;
}

void WriteFlag(int& cache, const char* key, bool value)
{
    const int stored = value ? 1 : 0;
    // Works only if the cache was filled first: at -1 it equals neither 0 nor 1, and an unchanged
    // value would be stored again. That is why the setters call ReadFlag before this.
    if (cache == stored)
        return;
    cache = stored;
    KeyValueSettings::Current().SetInt(key, stored);
}

} // namespace

void TutorialMgr::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        L::e("Engine", "Duplicated tutorial mgr");
        Destroy(OwnerRef());
    }
}

void TutorialMgr::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    // The routines use this object through their captured pointer, so none may run on after it.
    // The list is emptied before the loop, so the loop walks its own copy whatever a stopped
    // routine's cleanup does.
    for (const CoroutineHandle& routine : std::exchange(_routines, {}))
        CoroutineMgr::StopCoroutine(routine);
}

CoroutineHandle TutorialMgr::Run(Routine routine)
{
    // Finished handles are dropped at each start, which keeps the list from growing over a long
    // session. A routine started directly on CoroutineMgr would not be in the list, and OnDestroy
    // would miss it.
    std::erase_if(_routines, [](const CoroutineHandle& h) { return h.IsDone(); });
    CoroutineHandle handle = CoroutineMgr::StartCoroutine(std::move(routine));
    _routines.push_back(handle);
    return handle;
}

void TutorialMgr::Start()
{
    // A duplicate that Awake has marked for destruction may still get here; it must not start a
    // second set of guidance.
    if (s_inst.Weak().lock().get() == this && !IsDestroyPending())
        Run(DoStart());
}

Routine TutorialMgr::DoStart()
{
    _firstTimeNotEnoughCoins = KeyValueSettings::Current().GetInt(KEY_FIRST_TIME_NOT_ENOUGHT_COINS, 1);
    // The player and the runner list decide the branch below, so nothing is read from them until
    // login is done.
    co_yield WaitUntil([] {
        const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
        return rdm && rdm->IsLoginDone();
    });
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    const std::shared_ptr<PlayerModel> player = rdm ? rdm->_player : nullptr;
    // The free speed try is still unused: one routine polls for the finger, the other waits for
    // the offer to open.
    if (player && !player->speed_boost_free_try) {
        Run(DoCheckShowSpeedFinger());
        Run(DoSpeedTutorial());
    }
    // One runner is enough to count as returning. A player who quits the first run after the first
    // purchase gets only the track reminder next time, since the chest, purchase and recall
    // reminders start at the end of DoTutorial.
    const bool returning = (player && player->max_unlocked_plane > 1) || (rdm && !rdm->_runners.empty());
    if (returning)
        _puttingTrackCo = Run(DoRemindPuttingToTrack());
    else
        Run(DoTutorial());
}

// Preferences.

bool TutorialMgr::EverBattled()
{
    return ReadFlag(_everBattled, "EverBattled");
}

void TutorialMgr::SetEverBattled(bool value)
{
    ReadFlag(_everBattled, "EverBattled");
    WriteFlag(_everBattled, "EverBattled", value);
}

bool TutorialMgr::EverShownStrategyTutorial()
{
    return ReadFlag(_everShownStrategyTutorial, "EverShownStrategyTutorial");
}

void TutorialMgr::SetEverShownStrategyTutorial(bool value)
{
    ReadFlag(_everShownStrategyTutorial, "EverShownStrategyTutorial");
    WriteFlag(_everShownStrategyTutorial, "EverShownStrategyTutorial", value);
}

int TutorialMgr::BattleTimes()
{
    if (_battleTimes < 0)
        _battleTimes = KeyValueSettings::Current().GetInt("BattleTimes", 0);
    return _battleTimes;
}

void TutorialMgr::SetBattleTimes(int value)
{
    // Stored at each call, without the comparison that WriteFlag makes.
    _battleTimes = value;
    KeyValueSettings::Current().SetInt("BattleTimes", value);
}

bool TutorialMgr::BattleToggleButtonPressed()
{
    return ReadFlag(_battleToggleButtonPressed, "BattleToggleButtonPressed");
}

void TutorialMgr::SetBattleToggleButtonPressed(bool value)
{
    ReadFlag(_battleToggleButtonPressed, "BattleToggleButtonPressed");
    WriteFlag(_battleToggleButtonPressed, "BattleToggleButtonPressed", value);
}

// Static, so it has no cache to use and reads the settings at each call.
bool TutorialMgr::EverShowQuestTutorial()
{
    return KeyValueSettings::Current().GetInt("EverShowQuestTutorial", 0) == 1;
}

void TutorialMgr::SetEverShowQuestTutorial(bool value)
{
    KeyValueSettings::Current().SetInt("EverShowQuestTutorial", value ? 1 : 0);
}

// Messages.

void TutorialMgr::ShowMessage(const Entry* entry)
{
    // Null comes from an unknown name or an index past the end; the banner then stays as it was.
    if (!entry)
        return;
    // The index is the first run's position even for messages found by name, so "battle1" is
    // logged with whatever index was reached last.
    AnalyticsMgr::LogGenericEvent(1, "ftue", entry->_name, int64_t(_curEntryIdx));
    zb::SetActive(_bannerObj, true);
    zb::SetText(_messageTextUI, Localizer::Get(entry->_message));
    if (!_bannerObj)
        return;
    // An earlier move may still be running and would go on pulling the banner towards its old
    // place.
    Tween::CancelAll(_bannerObj);
    if (entry->_animate)
        Tween::MoveLocal(_bannerObj, entry->_position, entry->_moveToTime);
    else
        _bannerObj->transform().SetLocalPosition(entry->_position);
}

void TutorialMgr::HideMessage()
{
    zb::SetActive(_bannerObj, false);
}

void TutorialMgr::NextMessage()
{
    // DoTutorial shows entry 0 and calls this seven times, ending at 7; the chest reminder's two
    // calls then give 8 and 9. An extra call anywhere would shift the chest's messages.
    ++_curEntryIdx;
    ShowMessage(_curEntryIdx < int(_entries.size()) ? &_entries[size_t(_curEntryIdx)] : nullptr);
}

const TutorialMgr::Entry* TutorialMgr::FindEntry(const std::string& name) const
{
    // The first match wins when names repeat. The result points into _entries, so it holds only
    // while that list is unchanged.
    for (const Entry& entry : _entries)
        if (entry._name == name)
            return &entry;
    return nullptr;
}

// Locks are not counted: one ReEnableEverything undoes several calls of this.
void TutorialMgr::SetupTutorial()
{
    if (const Ref<MainUICtrl> ui = MainUICtrl::_inst())
        ui->_pauseFreeDrop = true;
    zb::SetActive(_inboxButtonObj, false);
    zb::SetActive(_trashButtonObj, false);
    zb::SetActive(_freeGemButtonObj, false);
    SetInteractable(_instantBuyButon, false);
    SetInteractable(_chestButton, false);
    SetInteractable(_nomletShopButton, false);
}

// Sets fixed states instead of restoring earlier ones, so a button that was hidden or locked for
// another reason is opened too.
void TutorialMgr::ReEnableEverything()
{
    if (const Ref<MainUICtrl> ui = MainUICtrl::_inst())
        ui->_pauseFreeDrop = false;
    zb::SetActive(_inboxButtonObj, true);
    zb::SetActive(_trashButtonObj, true);
    zb::SetActive(_freeGemButtonObj, true);
    SetInteractable(_instantBuyButon, true);
    SetInteractable(_chestButton, true);
    SetInteractable(_nomletShopButton, true);
}

bool TutorialMgr::Tapped()
{
    // A tap that answers a dialog over the banner is not a tap on the banner: the player has not
    // read its message yet.
    if ((RewardUI::Inst() && !RewardUI::IsReady()) || GenericDialog::IsShowing())
        return false;
    for (const InputEvent& event : Input::Events())
        if (event.kind == InputEvent::Kind::PointerDown || event.kind == InputEvent::Kind::KeyDown)
            return true;
    return false;
}

// Queries on the runner list.

bool TutorialMgr::IsAnyRunnerRunning() const
{
    const auto* runners = Runners();
    return runners &&
           std::any_of(runners->begin(), runners->end(), [](const RunnerModelPtr& m) { return m && m->is_running; });
}

// False for an empty table, as there is nothing to put on the track.
bool TutorialMgr::CheckRemindPuttingTrack() const
{
    const auto* runners = Runners();
    return runners && !runners->empty() && !IsAnyRunnerRunning();
}

bool TutorialMgr::ShouldRemindCallbackNomlet() const
{
    const auto* runners = Runners();
    if (!runners)
        return false;
    // The first two runners of level 2, counted in place: a waiting reminder asks every frame.
    int seen = 0;
    bool running = false;
    for (const RunnerModelPtr& m : *runners) {
        if (!m || m->Level() != 2)
            continue;
        running = running || m->is_running;
        // Stops at the second level-2 runner. With idle, running, idle the answer is true; with
        // idle, idle, running it is false, because the third is not looked at. A single level-2
        // runner gives false, as there is no pair to merge.
        if (++seen == 2)
            return running;
    }
    return false;
}

bool TutorialMgr::CheckPurchaseRecordsForLevel1(int requiredTotal) const
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    if (!rdm)
        return false;
    int64_t total = 0;
    for (const InventoryModel& record : rdm->_purchaseRecords)
        total += record.quantity;
    // Strictly more than the limit: for 3, a total of 3 is false and 4 is true. The sum covers all
    // purchase records.
    return total > requiredTotal;
}

// Queries on the homes.

bool TutorialMgr::OnlyOneNomletAtHome() const
{
    const auto& homes = Homes();
    return std::count_if(homes.begin(), homes.end(), HoldsRunner) == 1;
}

// Gives the first two occupied homes in table order, or fewer, so callers check the size before
// they index.
std::vector<Ref<RunnerHome>> TutorialMgr::FindTwoPlanes() const
{
    std::vector<Ref<RunnerHome>> found;
    for (const Ref<RunnerHome>& home : Homes())
        if (HoldsRunner(home) && found.size() < 2)
            found.push_back(home);
    return found;
}

// Despite the name it returns all matching homes, not just two. With requireAtTable, homes whose
// runner is out running are left out.
std::vector<Ref<RunnerHome>> TutorialMgr::FindTwoLevel2Planes(bool requireAtTable) const
{
    std::vector<Ref<RunnerHome>> found;
    for (const Ref<RunnerHome>& home : Homes()) {
        const RunnerModelPtr model = ActiveModel(home);
        if (model && model->Level() == 2 && (!requireAtTable || !model->is_running))
            found.push_back(home);
    }
    return found;
}

Ref<RunnerHome> TutorialMgr::FindHighestDockNomlet() const
{
    Ref<RunnerHome> best;
    // Starts below 0 so that a runner without a model, counted as level 0, can still be chosen.
    // Ties keep the earlier home: levels 1, 3, 3 give the second. Null means no home holds a
    // runner.
    int bestLevel = -1;
    for (const Ref<RunnerHome>& home : Homes()) {
        if (!HoldsRunner(home))
            continue;
        const RunnerModelPtr model = ActiveModel(home);
        const int level = model ? model->Level() : 0;
        if (level > bestLevel) {
            best = home;
            bestLevel = level;
        }
    }
    return best;
}

} // namespace zb
