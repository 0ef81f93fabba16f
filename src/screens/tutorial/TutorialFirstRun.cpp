// The first run of a brand-new player: buy a runner, buy a second, merge the two, send the result out.
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/RunnerHome.h"
#include "game/startup/StartUpLoading.h"
#include "screens/tutorial/TutorialMgr.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

size_t RunnerCount()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    return rdm ? rdm->_runners.size() : 0;
}

bool HasLevel2Runner()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    if (!rdm)
        return false;
    for (const RunnerModelPtr& model : rdm->_runners)
        if (model && model->Level() == 2)
            return true;
    return false;
}

Vec3 WorldPosition(const Ref<RunnerHome>& home)
{
    return home ? home->Owner().transform().Position() : Vec3{0};
}

} // namespace

Routine TutorialMgr::DoTutorial()
{
    // 1-3: lock the table, wait for the start-up screen and any dialog, then the welcome.
    SetupTutorial();
    co_yield WaitUntil([] {
        const Ref<StartUpLoading> startUp = StartUpLoading::Inst();
        return !startUp || !startUp->IsActive();
    });
    co_yield WaitUntil([] { return !GenericDialog::IsShowing(); });
    ShowMessage(_curEntryIdx < int(_entries.size()) ? &_entries[size_t(_curEntryIdx)] : nullptr);
    co_yield 1.0f;

    // 4-5: the first purchase.
    co_yield WaitUntil(&TutorialMgr::Tapped);
    if (_instantBuyButon)
        _instantBuyButon->SetInteractable(true);
    NextMessage();
    zb::SetActive(_quickBuyFinger, true);
    co_yield WaitUntil([] { return RunnerCount() > 0; });
    zb::SetActive(_quickBuyFinger, false);
    NextMessage();
    co_yield 0.5f;

    // 6-8: the second purchase. Quick buy stays live, so a fast player may already own more than
    // one runner: one home or more passes here, and two homes held end the wait below.
    NextMessage();
    zb::SetActive(_quickBuyFinger, true);
    co_yield WaitUntil([this] { return !FindTwoPlanes().empty(); });
    zb::SetActive(_quickBuyFinger, false);
    co_yield 0.5f;
    while (FindTwoPlanes().size() < 2) {
        zb::SetActive(_quickBuyFinger, true);
        co_yield nullptr;
    }
    zb::SetActive(_quickBuyFinger, false);
    if (_instantBuyButon)
        _instantBuyButon->SetInteractable(false);
    NextMessage();
    _homeDecoFingerMoveCo = Run(DoMoveFingersBetweenTwoPlanes(FindTwoPlanes()));

    // 9: the merge. With extra runners bought, "exactly one runner" may never come: a level-2
    // runner on the table passes too.
    co_yield WaitUntil([] { return RunnerCount() == 1 || HasLevel2Runner(); });
    StopHomeFinger();
    NextMessage();
    co_yield 0.5f;

    // 10-11: onto the track.
    co_yield WaitUntil(&TutorialMgr::Tapped);
    NextMessage();
    _homeDecoFingerMoveCo = Run(DoMoveFingerToTrack());
    co_yield WaitUntil([this] { return IsAnyRunnerRunning(); });
    StopHomeFinger();
    NextMessage();
    co_yield 0.5f;

    // 12-13: a tap or a second, then the table is the player's; the reminders take over.
    float waited = 0;
    while (!Tapped() && waited < 1.0f) {
        co_yield nullptr;
        waited += Time::deltaTime();
    }
    ReEnableEverything();
    co_yield 4.0f;
    HideMessage();
    Run(DoShowTreasureChest());
    Run(DoRemindPurchase());
    _puttingTrackCo = Run(DoRemindPuttingToTrack());
    Run(DoRemindCallbackNomlet());
}

void TutorialMgr::StopHomeFinger()
{
    CoroutineMgr::StopCoroutine(_homeDecoFingerMoveCo);
    _homeDecoFingerMoveCo = {};
    if (_homeDecoFinger)
        Tween::CancelAll(_homeDecoFinger);
    zb::SetActive(_homeDecoFinger, false);
}

Routine TutorialMgr::DoMoveFingersBetweenTwoPlanes(std::vector<Ref<RunnerHome>> homes)
{
    zb::SetActive(_homeDecoFinger, true);
    if (homes.size() < 2 || !_homeDecoFinger)
        co_return;
    for (;;) {
        _homeDecoFinger->transform().SetPosition(WorldPosition(homes[1]) + _homeFingerChildPos);
        Tween::Move(_homeDecoFinger, WorldPosition(homes[0]) + _homeFingerChildPos, _homeFingerMoveTime);
        co_yield _homeFingerMoveTime + 0.2f;
    }
}

Routine TutorialMgr::DoMoveFingerToTrack()
{
    if (!_homeDecoFinger)
        co_return;
    for (;;) {
        Ref<RunnerHome> home = FindHighestDockNomlet();
        while (!home) {
            co_yield nullptr;
            home = FindHighestDockNomlet();
        }
        _homeDecoFinger->SetActive(true);
        _homeDecoFinger->transform().SetPosition(WorldPosition(home) + _homeFingerChildPos);
        const Vec3 line = _homeDecoStartingLine ? _homeDecoStartingLine->transform().Position() : Vec3{0};
        Tween::Move(_homeDecoFinger, line + _homeFingerTrackOffset, _homeFingerTrackMoveTime);
        co_yield _homeFingerTrackMoveTime + 0.2f;
        _homeDecoFinger->SetActive(false);
    }
}

} // namespace zb
