// The reminders after a first run (chest, quick buy, track, recall and merge) and the speed finger.
// Each waits while another guidance shows, so that one shows at a time.
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Menu3D.h"
#include "game/home/RunnerHome.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"
#include "screens/speedboost/SpeedBoostUI.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {
namespace {

std::shared_ptr<PlayerModel> Player()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    return rdm ? rdm->_player : nullptr;
}

bool ChestClicked()
{
    const Ref<Menu3D> menu = Menu3D::Inst();
    // False while there is no menu, so a wait on this goes on until the menu exists and the chest
    // is clicked.
    return menu && menu->_isEverClickedOnChestThisSession;
}

// Also false when the home, its runner or the model is gone, which lets the recall wait end if the
// runner disappears.
bool RunnerRuns(const Ref<RunnerHome>& home)
{
    const Ref<RunnerCtrl> runner = home ? home->_runner() : Ref<RunnerCtrl>{};
    return runner && runner->_model && runner->_model->is_running;
}

bool HoldsLevel2(const Ref<RunnerHome>& home)
{
    const Ref<RunnerCtrl> runner = home ? home->_runner() : Ref<RunnerCtrl>{};
    // A home emptied by a merge gives false, and so does one whose runner has gained a level;
    // either ends the merge wait.
    return runner && runner->_model && runner->_model->Level() == 2;
}

} // namespace

bool TutorialMgr::CombatHudShows() const
{
    return _combatHudObj && _combatHudObj->ActiveInHierarchy();
}

bool TutorialMgr::SpeedOfferShows() const
{
    const Ref<SpeedBoostUI> offer = SpeedBoostUI::Inst();
    return offer && offer->IsShowing();
}

bool TutorialMgr::SpeedFingerShows() const
{
    return _speedFinger && _speedFinger->ActiveInHierarchy();
}

Routine TutorialMgr::DoShowTreasureChest()
{
    co_yield 30.0f;
    for (;;) {
        const Ref<MainUICtrl> ui = MainUICtrl::_inst();
        // Besides the other guidance, the chest needs something in the pot and a runner on the
        // track.
        const bool blocked = _remindPurchase || _remindPuttingToTrack || _remindCallbackNomlet || CombatHudShows() ||
                             _remindingQuest || !ui || ui->Pot() <= 0 || !IsAnyRunnerRunning() || SpeedFingerShows() ||
                             SpeedOfferShows() || _runningUFOTutorial || _runningBattleUnlocked;
        if (!blocked)
            break;
        // The conditions are checked every five seconds. Once they are clear, the flag below is
        // set without a yield in between, so no other reminder can slip in.
        co_yield 5.0f;
    }
    // The player already found the chest this session, so the lesson is skipped and entries 8 and
    // 9 are not shown.
    if (ChestClicked()) {
        if (_chestButton)
            _chestButton->SetInteractable(true);
        co_return;
    }
    SetupTutorial();
    _treasureChestRemind = true;
    NextMessage();
    zb::SetActive(_chestFinger, true);
    // SetupTutorial has just locked the chest button along with the rest; it alone is opened
    // again, as the wait below needs its click.
    if (_chestButton)
        _chestButton->SetInteractable(true);
    co_yield WaitUntil(&ChestClicked);
    zb::SetActive(_chestFinger, false);
    co_yield 1.0f;
    NextMessage();
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    HideMessage();
    ReEnableEverything();
    // The flag outlasts the message by two seconds, so the next reminder does not start on its
    // heels.
    co_yield 2.0f;
    _treasureChestRemind = false;
}

Routine TutorialMgr::DoRemindPurchase()
{
    co_yield 3.0f;
    // The speed finger is not tested here: it is the one to step aside, since
    // DoCheckShowSpeedFinger looks at _remindPurchase.
    co_yield WaitUntil([this] {
        return !(_treasureChestRemind || _remindPuttingToTrack || _remindCallbackNomlet || CombatHudShows() ||
                 _remindingQuest || _runningUFOTutorial || _runningBattleUnlocked);
    });
    const std::shared_ptr<PlayerModel> player = Player();
    // A player whose max_unlocked_plane is 3 or more needs no purchase reminder. The flag is not
    // set yet, so leaving here blocks nobody.
    if (player && player->max_unlocked_plane > 2)
        co_return;
    _remindPurchase = true;
    // The finger comes with its words, and both step aside while the battle unlock's finger shows.
    bool shown = false;
    for (;;) {
        const Ref<Menu3D> menu = Menu3D::Inst();
        // Ends at a total of four bought runners, or as soon as the menu is gone or quick buy is
        // not possible.
        if (CheckPurchaseRecordsForLevel1(3) || !menu || !menu->CanQuickBuy())
            break;
        zb::SetActive(_quickBuyFinger, !_runningBattleUnlocked);
        // Equal values mean the words must change: hidden with no battle unlock shows them, shown
        // with one hides them. Acting only on a change keeps ShowMessage from logging an event and
        // restarting the banner's move each frame.
        if (shown == _runningBattleUnlocked) {
            shown = !shown;
            if (shown)
                ShowMessage(FindEntry("remindBuy"));
            else
                HideMessage();
        }
        co_yield nullptr;
    }
    zb::SetActive(_quickBuyFinger, false);
    // If the words had already stepped aside, the banner may belong to another guidance and is
    // left alone.
    if (shown)
        HideMessage();
    co_yield 2.0f;
    _remindPurchase = false;
}

// Loops for as long as the scene's guidance lives, so the reminder returns whenever the track is
// empty again.
Routine TutorialMgr::DoRemindPuttingToTrack()
{
    for (;;) {
        co_yield 5.0f;
        co_yield WaitUntil([this] {
            return !(_remindPurchase || _treasureChestRemind || _remindCallbackNomlet || CombatHudShows() ||
                     _remindingQuest || SpeedFingerShows() || SpeedOfferShows() || _runningUFOTutorial ||
                     _runningBattleUnlocked);
        });
        _remindPuttingToTrack = true;
        if (!CheckRemindPuttingTrack()) {
            _remindPuttingToTrack = false;
            // Goes back to the five-second wait, so a table with nothing to remind about is not
            // checked each frame.
            continue;
        }
        _homeDecoFingerMoveCo = Run(DoMoveFingerToTrack());
        // The other reminders are not tested here because they wait for _remindPuttingToTrack to
        // clear. The quest and battle-unlock guidance cut in through PauseDoRemindPuttingToTrack
        // instead.
        co_yield WaitUntil([this] {
            const Ref<HUD> hud = HUD::Inst();
            return IsAnyRunnerRunning() || !hud || !hud->IsShowing() || SpeedFingerShows() || SpeedOfferShows();
        });
        StopHomeFinger();
        _remindPuttingToTrack = false;
    }
}

void TutorialMgr::PauseDoRemindPuttingToTrack()
{
    _remindPuttingToTrack = false;
    zb::SetActive(_homeDecoFinger, false);
    CoroutineMgr::StopCoroutine(_homeDecoFingerMoveCo);
    // The old loop must stop before a new one starts, or two would drive the same finger. Callers
    // raise their own flag first, and the new loop waits for it to clear after its five seconds.
    CoroutineMgr::StopCoroutine(_puttingTrackCo);
    _puttingTrackCo = Run(DoRemindPuttingToTrack());
}

Routine TutorialMgr::DoRemindCallbackNomlet()
{
    // Runs once per start: it waits until a pair of level-2 runners has at least one on the track,
    // and ends after that single reminder.
    co_yield WaitUntil([this] {
        return !(_treasureChestRemind || _remindPuttingToTrack || _remindPurchase || CombatHudShows() ||
                 !ShouldRemindCallbackNomlet() || _runningUFOTutorial || _remindingQuest || _runningBattleUnlocked);
    });
    _remindCallbackNomlet = true;
    // The runner list said one of its first two level-2 runners runs; a home that shows it may be
    // missing (it is being placed, or went meanwhile): then nothing is shown and the flag clears.
    Ref<RunnerHome> running;
    for (const Ref<RunnerHome>& home : FindTwoLevel2Planes(false))
        if (RunnerRuns(home)) {
            running = home;
            break;
        }
    if (!running || !_homeDecoFinger) {
        // Without this the flag would stay set and hold back the other reminders.
        _remindCallbackNomlet = false;
        co_return;
    }
    // The words name the plate of the runner out on the track: a tap there calls it back.
    _homeDecoFinger->transform().SetPosition(running->Owner().transform().Position() + _homeFingerTrackOffset);
    _homeDecoFinger->SetActive(true);
    ShowMessage(FindEntry("clickToRecall"));
    // Ends when the runner is called back, and also when its home is gone or empty.
    co_yield WaitUntil([running] { return !running || !RunnerRuns(running); });
    HideMessage();
    // Asked again because the table may have changed during the wait. Runners still on the track
    // are left out; with fewer than two idle ones the merge step is skipped.
    const std::vector<Ref<RunnerHome>> idle = FindTwoLevel2Planes(true);
    if (running && idle.size() > 1) {
        const std::vector<Ref<RunnerHome>> pair{idle[0], idle[1]};
        _homeDecoFingerMoveCo = Run(DoMoveFingersBetweenTwoPlanes(pair));
        // The pair is captured by value, so the wait keeps watching these two homes even if others
        // come to hold level-2 runners.
        co_yield WaitUntil([pair] { return !(HoldsLevel2(pair[0]) && HoldsLevel2(pair[1])); });
        CoroutineMgr::StopCoroutine(_homeDecoFingerMoveCo);
    }
    StopHomeFinger();
    _remindCallbackNomlet = false;
}

Routine TutorialMgr::DoCheckShowSpeedFinger()
{
    for (;;) {
        co_yield 1.0f;
        const std::shared_ptr<PlayerModel> player = Player();
        // The flag turns true once the free try is used; the finger then goes and this routine
        // ends for good.
        if (player && player->speed_boost_free_try) {
            zb::SetActive(_speedFinger, false);
            co_return;
        }
        const bool stepAside = _treasureChestRemind || _remindPuttingToTrack || _remindingQuest || _remindPurchase ||
                               _remindCallbackNomlet || SpeedOfferShows();
        // Decided anew each second, so the finger comes back by itself when the other guidance
        // ends.
        zb::SetActive(_speedFinger, !stepAside);
    }
}

Routine TutorialMgr::DoSpeedTutorial()
{
    // Waits for the first opening only; later openings of the offer in the same scene show no
    // message.
    co_yield WaitUntil([this] { return SpeedOfferShows(); });
    // Hidden at once, as the polling routine could take up to a second to notice the offer.
    zb::SetActive(_speedFinger, false);
    // The offer covers the table and the guidance layer: the message stands over it while it is open.
    const int order = _canvas ? _canvas->SortOrder() : 0;
    if (_canvas)
        _canvas->SetSortOrder(_overOfferSortOrder);
    ShowMessage(FindEntry("freeTapSpeed"));
    // Closing the offer without using the boost also ends the wait, otherwise the message would
    // stay over the home screen.
    co_yield WaitUntil([this] {
        const std::shared_ptr<PlayerModel> player = Player();
        return (player && player->InSpeedBoostInEffect()) || !SpeedOfferShows();
    });
    HideMessage();
    if (_canvas)
        _canvas->SetSortOrder(order);
}

} // namespace zb
