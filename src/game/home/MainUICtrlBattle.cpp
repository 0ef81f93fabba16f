// The play field's battle side: the track swap, the opponent, the races, the return home, the
// camera and the effects racers call.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/pools/Template.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/BGMPlayer.h"
#include "game/audio/SFXPlayer.h"
#include "game/battle/CombatHUD.h"
#include "game/battle/SelectRoster.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Menu3D.h"
#include "game/home/RunnerConfig.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/TrackMgr.h"
#include "game/views/NomletUI.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "screens/battle/BattleEndUI.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

constexpr float kSlide = 0.4f;
constexpr float kCountdown = 3.3f;

void Swoop(float delay)
{
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("swoop", delay, -1);
}

CoroutineHandle SorryDialog(const std::string& message)
{
    return GenericDialog::ShowDialogAsCoro("GD_TITLE_SORRY", message, nullptr, GenericDialog::ButtonMode::OneButton,
                                           true, "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
}

void PlayRaceShow(const Ref<CombatHUD>& hud, const char* state)
{
    if (hud && hud->_raceShow)
        hud->_raceShow->Play(state);
}

// A missing racer or model counts as stopped, so a race with an empty place ends instead of
// waiting for ever.
bool IsRunning(const Ref<RunnerCtrl>& racer)
{
    return racer && racer->_model && racer->_model->is_running;
}

} // namespace

// Stores the camera's own view and position, which the later zooms and shifts are measured from
// and return to.
void MainUICtrl::WakeBattleSide()
{
    _mainCam = Camera::Main();
    if (_mainCam) {
        _originalFOV = _mainCam->fieldOfView;
        _homeCamPos = _mainCam->transform().LocalPosition();
    }
    // Both zooms scale with the camera's own view: 60 degrees give 75 for the wide view and 42.4
    // for the close one.
    _outFOV = _originalFOV * 1.25f;
    _inFOV = _originalFOV * 106 / 150;
}

// One zoom runs at a time: a new one cancels the old and starts from the view the camera has at
// that moment. The handle is returned so that a caller can add a delay; without a camera it is
// empty.
TweenHandle MainUICtrl::CamTween(float end, float time)
{
    if (_camtween.IsRunning())
        _camtween.Cancel();
    _camtween = {};
    if (!_mainCam)
        return {};
    Ref<Camera> camera = _mainCam;
    Ref<MainUICtrl> self = RefOf(*this);
    _camtween = Tween::Value(self, camera->fieldOfView, end, time,
                             [camera](float v) {
                                 if (camera)
                                     camera->fieldOfView = v;
                             })
                    .SetEase(Ease::OutSine)
                    .OnComplete([self] {
                        if (self)
                            self->_camtween = {};
                    });
    return _camtween;
}

// The target is built from the stored home position, not from where the camera is now, so repeated
// calls do not add up and a cancelled move leaves no offset behind.
void MainUICtrl::FrameLineUp(bool lineUp, float time, float delay)
{
    if (_campan.IsRunning())
        _campan.Cancel();
    _campan = {};
    if (_mainCam)
        _campan = Tween::MoveLocal(_mainCam->OwnerRef(), _homeCamPos + (lineUp ? _lineUpCamShift : Vec3(0)), time)
                      .SetEase(Ease::OutSine)
                      .SetDelay(delay);
}

void MainUICtrl::SlideTrack(Vec3 pos, Vec3 rot, Ease ease, TweenHandle* rotation)
{
    if (!_trackUI)
        return;
    // Move and turn last equally long, so a caller that waits for the turn's handle has waited for
    // the whole slide. Without a track display the caller's handle stays as it was.
    Tween::MoveLocal(_trackUI, pos, kSlide).SetEase(ease);
    TweenHandle turn = Tween::RotateLocal(_trackUI, rot, kSlide).SetEase(ease);
    if (rotation)
        *rotation = turn;
}

// The home track comes back in from the end pose, the same one DoHideHomeTrack slides it out to;
// the battle track uses the start pose for both ways.
void MainUICtrl::ShowAsHomeTrack()
{
    if (auto menu = Menu3D::Inst())
        menu->Hide(false);
    if (_combatTrack)
        _combatTrack->SetActive(false);
    if (_trackUI) {
        _trackUI->transform().SetLocalPosition(_endPos);
        _trackUI->transform().SetLocalEulerAngles(_endRot);
    }
    if (auto tracks = TrackMgr::_inst())
        tracks->SetMainTrackVisible(true);
    // Still null when no battle has been shown yet; the renderer then has its own material anyway.
    if (_homeMaterial && _trackRenderer)
        _trackRenderer->material = _homeMaterial;
    if (_trackUI)
        _trackUI->SetActive(true);
    SlideTrack(Vec3(0), Vec3(0), Ease::OutBack);
}

void MainUICtrl::ShowAsCombatTrack()
{
    if (auto tracks = TrackMgr::_inst())
        tracks->SetMainTrackVisible(false);
    if (_combatTrack)
        _combatTrack->SetActive(true);
    if (_trackUI) {
        _trackUI->transform().SetLocalPosition(_startPos);
        _trackUI->transform().SetLocalEulerAngles(_startRot);
    }
    // Must come before the swap below, and only the first time: at a later call the renderer could
    // already wear the enemy material, which would then be kept as the home one.
    if (!_homeMaterial && _trackRenderer)
        _homeMaterial = _trackRenderer->material;
    if (_trackRenderer && _enemyMaterial)
        _trackRenderer->material = _enemyMaterial;
    if (_trackUI)
        _trackUI->SetActive(true);
    SlideTrack(Vec3(0), Vec3(0), Ease::OutBack);
    // The zoom and the camera shift start at 0.8 s, when the 0.4 s slide is over, and end at 1.6
    // s.
    CamTween(_inFOV, 0.8f).SetDelay(0.8f);
    FrameLineUp(true, 0.8f, 0.8f);
}

Routine MainUICtrl::DoHideHomeTrack()
{
    if (auto menu = Menu3D::Inst())
        menu->Hide(true);
    TweenHandle turn;
    SlideTrack(_endPos, _endRot, Ease::InBack, &turn);
    // The routine ends with the slide, so whoever yields on it continues once the track is out of
    // view.
    while (turn.IsRunning())
        co_yield nullptr;
}

CoroutineHandle MainUICtrl::HideAsCombatTrack()
{
    return CoroutineMgr::StartCoroutine(DoHideAsCombatTrack());
}

Routine MainUICtrl::DoHideAsCombatTrack()
{
    CamTween(_originalFOV, kSlide);
    FrameLineUp(false, kSlide);
    TweenHandle turn;
    SlideTrack(_startPos, _startRot, Ease::InBack, &turn);
    while (turn.IsRunning())
        co_yield nullptr;
    // Racers are removed only after the slide, so they do not vanish while the track is still in
    // view. The removal is spread out, one list entry per step, and the lists are cleared once
    // both have been walked.
    for (auto* list : {&_defenders, &_attackers})
        for (const auto& racer : *list) {
            if (racer)
                Destroy(racer->OwnerRef());
            co_yield nullptr;
        }
    _defenders.clear();
    _attackers.clear();
    // Homes leave battle mode last, when the defenders placed for the battle have been dropped.
    if (auto homes = HomeMgr::_inst())
        homes->SetToBattleMode(false);
}

CoroutineHandle MainUICtrl::PrepForBattleView(std::string opponentId, std::string fbId)
{
    return CoroutineMgr::StartCoroutine(DoPrepForBattleView(std::move(opponentId), std::move(fbId)));
}

Routine MainUICtrl::DoPrepForBattleView(std::string opponentId, std::string fbId)
{
    LoadingUI::ShowLoadingUI("");
    co_yield CoroutineMgr::StartCoroutine(DoHideHomeTrack());
    // The handle is kept because its value is read after the wait; a load that ends without a
    // value counts as failed.
    auto load = LoadOpponent(std::move(opponentId), std::move(fbId));
    co_yield load;
    LoadingUI::HideLoadingUI();
    CoroutineMgr::SetReturnValue(load.ResultOr(false));
}

CoroutineHandle MainUICtrl::LoadOpponent(std::string opponentId, std::string fbId)
{
    return CoroutineMgr::StartCoroutine(DoLoadOpponent(std::move(opponentId), std::move(fbId)));
}

Routine MainUICtrl::DoLoadOpponent(std::string opponentId, std::string fbId)
{
    // The track display waits at the battle's start pose. Parking this controller's own object
    // instead would carry off the whole table, which nothing brings back.
    if (_trackUI) {
        _trackUI->transform().SetLocalPosition(_startPos);
        _trackUI->transform().SetLocalEulerAngles(_startRot);
    }
    auto rdm = RemoteDataMgr::_inst();
    auto config = RunnerConfigDB::_inst();
    if (!rdm || !config) {
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    auto request = rdm->GetOpponent(std::move(opponentId), std::move(fbId));
    co_yield WithLoadingOverlay(request);
    if (!config) { // the scene was reloaded while the opponent loaded
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    auto response = ResponseOf<LoginResultModel>(request);
    // An opponent without a player or without a runner of a known level has nothing to race.
    std::vector<RunnerModelPtr> usable;
    // The runners are filtered before the defenders are picked, so an unusable entry does not use
    // up one of the three places.
    if (response->Success() && response->result && response->result->player)
        for (const auto& runner : response->result->runners)
            if (runner && runner->stats && config->GetStatsForLevel(runner->Level()))
                usable.push_back(runner);
    if (usable.empty()) {
        co_yield SorryDialog("GD_MSG_BATTLE_NO_OPPONENTS");
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    // Switched only when there is somebody to race, so the failures above leave the homes
    // untouched, and before the defenders below are initialized.
    if (auto homes = HomeMgr::_inst())
        homes->SetToBattleMode(true);
    // At most three runners defend, on the first entries of `_enemySlots`: two usable runners get
    // slots 9 and 10. One that cannot be instantiated leaves its slot unused; the next does not
    // move up.
    for (size_t i = 0; i < std::min<size_t>(3, usable.size()); ++i) {
        const auto& model = usable[i];
        model->is_running = false;
        model->slot = _enemySlots[i];
        auto racer = config->InstantiateFromModel(model);
        if (!racer)
            continue;
        racer->Initialize(RunnerCtrl::Mode::DEFENDER, model, false);
        _defenders.push_back(racer);
    }
    CoroutineMgr::SetReturnValue(!_defenders.empty());
}

CoroutineHandle MainUICtrl::StartBattle(Ref<SelectRoster> config, Ref<CombatHUD> hud)
{
    return CoroutineMgr::StartCoroutine(DoStartBattle(std::move(config), std::move(hud)));
}

Routine MainUICtrl::DoStartBattle(Ref<SelectRoster> config, Ref<CombatHUD> hud)
{
    _battleOngoing = true;
    Ref<MainUICtrl> self = RefOf(*this);
    // One cleanup covers the several exits below, so none of them has to reset the flag itself.
    CoroutineMgr::RegisterCleanup([self] {
        if (self)
            self->_battleOngoing = false;
    });
    _hud = hud;
    const auto roster = config ? config->GetCombatRoster() : std::vector<RunnerModelPtr>{};
    const int n = int(_defenders.size());
    // Builds a random order of the defenders without repeats by drawing again on a duplicate;
    // three defenders may give 2, 0, 1. The inner loop can end because `order` holds fewer than n
    // entries at each draw. The upper bound of Range has to be exclusive, as the values index
    // `_defenders`.
    std::vector<int> order;
    for (int position = 0; position < n; ++position) {
        int index = Random::Range(0, n);
        while (std::find(order.begin(), order.end(), index) != order.end())
            index = Random::Range(0, n);
        order.push_back(index);
    }
    CamTween(_outFOV, kSlide);
    FrameLineUp(false, kSlide);
    auto db = RunnerConfigDB::_inst();
    for (const auto& model : roster) {
        auto racer = db ? db->InstantiateFromModel(model) : Ref<RunnerCtrl>();
        if (racer) {
            _attackers.push_back(racer);
            racer->Initialize(RunnerCtrl::Mode::ATTACKER, model, false);
        }
        // The attackers are created one per step, not all in one go.
        co_yield nullptr;
    }
    co_yield 0.3f;
    _attacker = {};
    _defender = {};
    // The shorter list decides: five attackers against three defenders make three races. This also
    // keeps the indices into `order` and `_attackers` in range.
    const size_t races = std::min(_attackers.size(), _defenders.size());
    // Shared because DoRace is a routine of its own that raises the counts, while this one reads
    // them after the last race.
    auto wins = std::make_shared<int>(0), losses = std::make_shared<int>(0);
    if (hud)
        hud->SetScores(0, 0);
    for (size_t r = 0; r < races; ++r) {
        // Has to be set before DoRace starts, which takes the defender from this member but picks
        // the attacker by index.
        _defender = _defenders[size_t(order[r])];
        co_yield CoroutineMgr::StartCoroutine(DoRace(r, config, wins, losses));
        // The pause separates two races; after the last one the battle goes straight on to the
        // report.
        if (r + 1 < races)
            co_yield 3.0f;
    }
    // A draw counts as lost: 1 to 1 gives false, and so does 0 to 0 when no race took place.
    const bool won = *wins > *losses;
    // The opponent's id is not kept in this class, so it is read from the first defender's model
    // while the defenders still exist.
    const std::string opponentId =
        !_defenders.empty() && _defenders[0] && _defenders[0]->_model ? _defenders[0]->_model->owner_id : "";
    auto rdm = RemoteDataMgr::_inst();
    if (!rdm) {
        co_yield CoroutineMgr::StartCoroutine(DoReturnHome());
        co_return;
    }
    // Only the overall outcome is reported, not the score. From the reply on, `result->win`
    // decides what follows, no longer `won`.
    auto fight = rdm->Fight(opponentId, {won ? "non_failure" : "failure"});
    co_yield fight;
    auto response = ResponseOf<CombatResultModel>(fight);
    if (!response->Success() || !response->result) {
        co_yield SorryDialog("GD_MSG_BATTLE_ERROR");
        co_yield CoroutineMgr::StartCoroutine(DoReturnHome());
        co_return;
    }
    const auto result = response->result;
    // GetNextAction walks these, so the position starts again with each reply.
    _actions = result->actions;
    _currentAction = 0;
    AnalyticsMgr::LogGenericEvent(2, "battle", "result", opponentId, int64_t(result->win ? 1 : 0));
    co_yield 1.5f;
    if (hud)
        hud->ShowBattleTickets();
    if (config)
        config->CleanUp();
    // Starts as true so that the battle still ends at home when there is no end screen.
    bool dismissed = true;
    if (auto end = BattleEndUI::_inst()) {
        std::vector<Ref<RunnerCtrl>> attackers = _attackers, defenders = _defenders;
        auto screen = end->Show(result, attackers, defenders);
        co_yield screen;
        dismissed = screen.ResultOr(true);
    }
    // A runner is removed only after a lost battle, and only when the reply names one that has an
    // owner. The data manager is looked up again because the waits since the first lookup can be
    // long.
    if (!result->win && result->killnomlet && !result->killnomlet->owner_id.empty())
        if (auto data = RemoteDataMgr::_inst())
            data->KillNomlet(*result->killnomlet);
    // When the screen's value is false, only the zoom is restored here; the track, the racers and
    // the HUD stay as they are and the home view is not shown.
    if (!dismissed) {
        CamTween(_originalFOV, kSlide);
        co_return;
    }
    co_yield CoroutineMgr::StartCoroutine(DoReturnHome());
}

Routine MainUICtrl::DoRace(size_t race, Ref<SelectRoster> config, std::shared_ptr<int> wins,
                           std::shared_ptr<int> losses)
{
    _attacker = _attackers[race];
    // Local references hold this race to its own pair whatever happens to the members, which
    // OnHandling uses for the button.
    Ref<RunnerCtrl> attacker = _attacker, defender = _defender;
    // Stops at the first of up to five slots that still has a model. The next race relies on the
    // slot's CleanUp to get past it. The position is read before that call, while the slot's view
    // is still there.
    if (config)
        for (size_t i = 0; i < std::min<size_t>(5, config->_slots.size()); ++i) {
            const auto& slot = config->_slots[i];
            if (!slot || !slot->_model)
                continue;
            // From the slot's view when the table's camera shows it; a view drawn in a studio of
            // its own stands far off, and the racer would streak in from there.
            if (attacker && slot->_nomletUI && _mainCam && _mainCam->Sees(slot->_nomletUI->Owner().Layer()))
                attacker->transform().SetPosition(slot->_nomletUI->transform().Position());
            slot->CleanUp();
            break;
        }
    // Follows the placing above, so the racer travels to the start from its slot's view.
    if (attacker)
        attacker->GoToStartPosition();
    if (defender)
        defender->GoToStartPosition();
    // The state name is passed on exactly as spelled; changing it here alone would break the match
    // with the animator.
    PlayRaceShow(_hud, "begining");
    co_yield kCountdown;
    if (attacker)
        attacker->StartRacing();
    if (defender)
        defender->StartRacing();
    bool won = false;
    // The attacker is tested first, so it wins when both stop in the same step. If the defender
    // stops alone, the race is won only when `shouldDie` is set on it; otherwise it is lost.
    for (;;) {
        if (!IsRunning(attacker)) {
            won = true;
            break;
        }
        if (!IsRunning(defender)) {
            won = defender && defender->shouldDie;
            break;
        }
        co_yield nullptr;
    }
    if (won) {
        ++*wins;
        if (attacker && attacker->_model)
            _lastKillerLevel = attacker->_model->Level();
    } else {
        ++*losses;
    }
    // The new score appears a full second after the decision, 0.1 s before the closing show and
    // 0.9 s into it.
    co_yield 0.1f;
    PlayRaceShow(_hud, won ? "endWin" : "endLose");
    co_yield 0.9f;
    if (_hud)
        _hud->SetScores(*wins, *losses);
    // Racers are only hidden here: the end screen still receives them, and DoHideAsCombatTrack
    // destroys them later.
    if (attacker)
        attacker->Owner().SetActive(false);
    if (defender)
        defender->Owner().SetActive(false);
}

Routine MainUICtrl::DoReturnHome()
{
    CamTween(_originalFOV, kSlide);
    _battleOngoing = false;
    // Lets the zoom finish before the track starts to slide.
    co_yield kSlide;
    // The home view has to wait for this to end, since both tracks move the same display and two
    // slides at once would pull it in opposite directions.
    co_yield LeaveBattleTrack();
    BackHome();
    if (auto hud = CombatHUD::_inst())
        hud->_skipCount = 0;
}

CoroutineHandle MainUICtrl::LeaveBattleTrack()
{
    return CoroutineMgr::StartCoroutine(DoLeaveBattleTrack());
}

Routine MainUICtrl::DoLeaveBattleTrack()
{
    if (auto hud = CombatHUD::_inst())
        hud->HideCombatHUD();
    // The first sound goes with the track sliding out; the second follows when the racers are gone
    // and the next view is about to enter.
    Swoop(0.1f);
    co_yield HideAsCombatTrack();
    Swoop(0);
}

CoroutineHandle MainUICtrl::ShowNextOpponent()
{
    return CoroutineMgr::StartCoroutine(DoShowNextOpponent());
}

Routine MainUICtrl::DoShowNextOpponent()
{
    auto load = LoadOpponent("", "");
    co_yield load;
    Swoop(0);
    // On a failed load nothing of the battle is shown; the player gets the home view instead.
    if (!load.ResultOr(false)) {
        BackHome();
        co_return;
    }
    ShowAsCombatTrack();
    if (auto hud = CombatHUD::_inst())
        hud->ShowCombatHUD();
}

void MainUICtrl::BackHome()
{
    ShowAsHomeTrack();
    if (auto hud = HUD::Inst())
        hud->ShowHUD();
    if (auto music = BGMPlayer::_inst())
        music->SwitchNormalMusic();
}

// The pointer leads into `_actions` and must not be kept beyond the battle, because the next reply
// replaces the list. Calls past the end keep giving null.
const CombatActionModel* MainUICtrl::GetNextAction()
{
    if (_currentAction >= _actions.size())
        return nullptr;
    return &_actions[_currentAction++];
}

CoroutineHandle MainUICtrl::DoDramaticMoment(Ref<SceneObject> lastGuy)
{
    return CoroutineMgr::StartCoroutine(DoDramaticMomentRoutine(std::move(lastGuy)));
}

Routine MainUICtrl::DoDramaticMomentRoutine(Ref<SceneObject> lastGuy)
{
    if (!_mainCam || !lastGuy)
        co_return;
    Transform& cam = _mainCam->transform();
    // Saved for ReturnCam, and before the camera gets a new parent, since local values mean
    // something else afterwards.
    _cPos = cam.LocalPosition();
    _cRot = cam.LocalEulerAngles();
    CamTween(110, 1.5f);
    cam.SetParent(&lastGuy->transform(), true);
    Ref<SceneObject> camObject = _mainCam->OwnerRef();
    // The target is an offset from `lastGuy`, now the camera's parent. The aim is renewed at each
    // update because the camera's place changes all the way.
    Tween::MoveLocal(camObject, Vec3(-5.5f, 7, 7.5f), 0.7f).OnUpdate([camObject, lastGuy](float) {
        if (camObject && lastGuy)
            camObject->transform().LookAt(lastGuy->transform().Position());
    });
    // The routine ends long before the 0.7 s move and the 1.5 s zoom, so its handle does not tell
    // when the camera has arrived.
    co_yield nullptr;
}

// Needs an earlier DoDramaticMoment, which stores the pose; without it the camera would go to the
// zero defaults.
void MainUICtrl::ReturnCam()
{
    if (!_mainCam)
        return;
    // Detached first, so that the stored pose is not applied relative to the racer.
    _mainCam->transform().SetParent(nullptr, true);
    CamTween(_outFOV, 1);
    Tween::MoveLocal(_mainCam->OwnerRef(), _cPos, 1);
    Tween::RotateLocal(_mainCam->OwnerRef(), _cRot, 1);
}

// A press before the start, after the end or without a racer does nothing.
void MainUICtrl::OnHandling()
{
    if (IsRunning(_attacker))
        _attacker->HandlingClicked();
}

void MainUICtrl::EmitCollisionParticle(Vec3 pos)
{
    // Each collision has its own copy, so effects close together can overlap without moving one
    // another.
    auto effect = Instantiate(_collisionParticleTemplate);
    if (!effect)
        return;
    effect->transform().SetPosition(pos);
    effect->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    effect->SetActive(true);
    Destroy(effect, 0.5f);
}

void MainUICtrl::EmitDieParticle(Vec3 pos)
{
    if (!_dieParticle)
        return;
    // One shared particle system serves all calls: it is moved to the spot and then emits a single
    // particle there.
    _dieParticle->transform().SetPosition(pos);
    _dieParticle->Emit(1);
}

void MainUICtrl::EmitStealParticle(Vec3 pos)
{
    if (!_stealParticle)
        return;
    _stealParticle->transform().SetPosition(pos);
    _stealParticle->Emit(1);
}

} // namespace zb
