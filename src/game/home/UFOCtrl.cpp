#include "game/home/UFOCtrl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/battle/CombatHUD.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/Log.h"
#include "screens/tutorial/TutorialMgr.h"
#include "screens/ufo/UFOBonusUI.h"

namespace zb {
namespace {

/// The configuration when the data manager has one, else the client defaults.
GameConfigModel Config()
{
    auto data = RemoteDataMgr::_inst();
    auto config = data ? data->GameConfig() : nullptr;
    return config ? *config : GameConfigModel();
}

} // namespace

void UFOCtrl::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("ufo", "Duplicated ufo ctrl");
        Destroy(RefOf(*this));
    }
}

void UFOCtrl::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    // Each routine keeps this component alive while it runs; they end with the scene.
    CoroutineMgr::StopCoroutine(_startCo);
    CoroutineMgr::StopCoroutine(_cycleCo);
    _startCo = _cycleCo = nullptr;
}

void UFOCtrl::Start()
{
    _startCo = CoroutineMgr::StartCoroutine(DoStart());
}

Routine UFOCtrl::DoStart()
{
    co_yield nullptr; // the canvas has laid out once
    if (_canvasTrans) {
        const float width = _canvasTrans->LocalRect().w;
        const float scale = width > 0 && _baseWidth > 0 ? width / _baseWidth : 1;
        _leftPoint *= scale;
        _rightPoint *= scale;
    }
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone();
    });
    _cycleCo = CoroutineMgr::StartCoroutine(DoCycle());
}

Routine UFOCtrl::DoCycle()
{
    const float stay = Config().ufo_stay_time;
    co_yield float(Config().ufo_bonus_first_show_wait_time);
    for (;;) {
        // Polled each pass: a wait object would allocate at every round while the UFO is held.
        for (const Ref<UFOCtrl> self = RefOf(*this); self && _pauseUFO;)
            co_yield nullptr;
        _state = State::Show;
        co_yield stay;
        _state = State::Hide;
        co_yield float(Config().ufo_bonus_interval);
    }
}

void UFOCtrl::Update()
{
    // The saucer belongs to the home table: during a battle it is not seen and cannot be tapped, so
    // that no offer opens over a race and no golden box drops runners onto a table the player left.
    auto battle = CombatHUD::_inst();
    if (_state != State::Show || (battle && battle->IsActive())) {
        SetActive(_ufoObj, false);
        SetActive(_finger, false);
        return;
    }
    if (!_ufoObj)
        return;
    _ufoObj->SetActive(true);
    Transform& ufo = _ufoObj->transform();
    const float y = std::sin(Time::time() * _ampSpeed) * _amplitude + _basePos.y;
    float x = ufo.LocalPosition().x + Time::deltaTime() * _moveSpeed;
    if (x > _rightPoint) {
        _moveSpeed = -_moveSpeed;
        if (_rotor)
            _rotor->transform().SetLocalEulerAngles({0, 0, 0});
        x = _rightPoint;
    } else if (x < _leftPoint) {
        _moveSpeed = -_moveSpeed;
        if (_rotor)
            _rotor->transform().SetLocalEulerAngles({0, 180, 0});
        x = _leftPoint;
    }
    ufo.SetLocalPosition({x, y, transform().LocalPosition().z});
}

void UFOCtrl::OnClicked()
{
    if (auto offer = UFOBonusUI::_inst())
        offer->Show();
    _state = State::Hide;
    if (auto tutorial = TutorialMgr::_inst())
        tutorial->_runningUFOTutorial = false;
}

void UFOCtrl::ShowFigter()
{
    SetActive(_finger, true);
}

} // namespace zb
