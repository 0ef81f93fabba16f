/*
 * Keeps a paged scroll view resting on one of the positions in _notches. Each frame Update eases
 * the view towards GetNextTarget unless the pointer has just been in use, refreshes the title and
 * dots when the page changes, and then measures the speed that the next frame uses to recognise a
 * flick. A clicked dot sets _snap, which overrides both nearness and speed.
 */
#include "game/battle/BattleInfo.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/SceneInstance.h"
#include "platform/Log.h"

namespace zb {
namespace {

/// Covers the fraction `rate` of the remaining distance per second.
float Towards(float curr, float target, float rate, float dt)
{
    // The power makes the result independent of the frame rate: with rate 0.98, going from 0 to 1
    // in two steps of 0.5 s gives about 0.859 and then 0.98, the same as one step of 1 s.
    return curr + (target - curr) * (1 - std::pow(1 - rate, dt));
}

} // namespace

void BattleInfo::Awake()
{
    _snap = -1;
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("Engine", "dup instance");
        Destroy(OwnerRef());
    }
}

void BattleInfo::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void BattleInfo::Toggle()
{
    if (_canvasGO)
        _canvasGO->SetActive(!_canvasGO->ActiveSelf());
}

void BattleInfo::OnClose()
{
    if (_canvasGO)
        _canvasGO->SetActive(false);
}

void BattleInfo::ShowPage(int page)
{
    if (_canvasGO)
        _canvasGO->SetActive(true);
    if (page >= 0 && page < int(_notches.size()) && _scroll)
        _scroll->SetHorizontalPosition(_notches[size_t(page)]);
}

void BattleInfo::OnDotClick(int index)
{
    _snap = index;
    // Two frames with the pointer down may pass before the third drops the snap, so the click on
    // the dot does not cancel its own jump.
    _snapClearDelay = 2;
}

float BattleInfo::Position() const
{
    return _scroll ? _scroll->HorizontalPosition() : 0;
}

int BattleInfo::GetPage() const
{
    const float at = Position();
    int best = 0;
    // On a tie the lower page wins; with no notches the result is still 0.
    for (int i = 1; i < int(_notches.size()); ++i)
        if (std::abs(_notches[size_t(i)] - at) < std::abs(_notches[size_t(best)] - at))
            best = i;
    return best;
}

float BattleInfo::GetNextTarget() const
{
    if (_notches.empty())
        return 0;
    if (_snap >= 0 && _snap < int(_notches.size()))
        return _notches[size_t(_snap)];
    int page = GetPage();
    const float at = Position();
    const int last = int(_notches.size()) - 1;
    // Moves on only if the view has passed the nearest notch. Moving right at 0.3, the nearest is
    // page 1 (0.236), so the target is page 2; at 0.2 it stays page 1, which still lies ahead.
    if (IsScrollingToRight() && page < last && at > _notches[size_t(page)])
        ++page;
    else if (IsScrollingToLeft() && page > 0 && at < _notches[size_t(page)])
        --page;
    return _notches[size_t(page)];
}

bool BattleInfo::IsControlled()
{
    if (Input::PointerDown()) {
        _lastControlledTime = Time::time();
        if (_snapClearDelay > 0)
            --_snapClearDelay;
        else
            _snap = -1;
        return true;
    }
    // For 0.2 s after the last press the view is left to move by itself, while Update goes on
    // measuring its speed.
    return Time::time() - _lastControlledTime < 0.2f;
}

void BattleInfo::Update()
{
    if (!_canvasGO || !_canvasGO->ActiveInHierarchy() || !_scroll)
        return;
    const float dt = Time::deltaTime();
    // A frame of no length moves nothing and gives no speed.
    if (!(dt > 0))
        return;
    if (!IsControlled())
        _scroll->SetHorizontalPosition(Towards(Position(), GetNextTarget(), 0.98f, dt));
    const int page = GetPage();
    // _lastPage starts at -1, so the first pass fills in the title and dots.
    if (page != _lastPage) {
        _lastPage = page;
        if (_title && size_t(page) < _titles.size())
            _title->SetText(_titles[size_t(page)]);
        for (size_t i = 0; i < _dots.size(); ++i)
            if (_dots[i])
                _dots[i]->SetColor(int(i) == page ? _selectedDot : _unselectedDot);
    }
    // Read again after the easing above, so the speed includes that movement; it is smoothed to
    // even out single frames.
    const float at = Position();
    _speed = Towards(_speed, (at - _lastPos) / dt, 0.95f, dt);
    _lastPos = at;
}

} // namespace zb
