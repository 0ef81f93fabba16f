// The roster panel: filling, sorting, sliding and the racers' copies.
#include "game/battle/SelectRoster.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/RemoteDataMgr.h"
#include "game/views/NomletUI.h"
#include "net/analytics/AnalyticsMgr.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {

// Takes the position the panel wakes in as the hidden one, so the panel must start lowered. The
// shown position is higher by the heights of both extra rows: rows of 150 and 150 raise it by 300,
// and an unset row adds nothing.
void SelectRoster::Awake()
{
    _hideLoc = transform().LocalPosition();
    const float rows = (_auxRow1 ? _auxRow1->SizeDelta().y : 0) + (_auxRow2 ? _auxRow2->SizeDelta().y : 0);
    _showLoc = _hideLoc + Vec3(0, rows, 0);
}

size_t SelectRoster::RunnerCount() const
{
    return _runners ? _runners->_runners.size() : 0;
}

void SelectRoster::Initialize()
{
    CleanUp();
    if (_toggleButtonBtn)
        _toggleButtonBtn->SetInteractable(true);
    // Has to be set before the slots are filled, because RunnerCount reads it and gives 0 without
    // a manager.
    _runners = RemoteDataMgr::_inst();
    if (_runners) {
        auto& list = _runners->_runners;
        // A null entry counts as level 0, so levels 5, null, 9 become 9, 5, null. The comparison
        // must stay strict, as std::sort requires; runners of equal level may end up in either
        // order.
        std::sort(list.begin(), list.end(), [](const RunnerModelPtr& a, const RunnerModelPtr& b) {
            return (a ? a->Level() : 0) > (b ? b->Level() : 0);
        });
    }
    // Slots past the last runner are given null and so emptied; runners past the last slot are not
    // shown.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i])
            _slots[i]->AssignRunner(i < RunnerCount() ? _runners->_runners[i] : nullptr);
    _canEditRoster = true;
}

void SelectRoster::CleanUp()
{
    for (const auto& slot : _slots)
        if (slot)
            slot->CleanUp();
}

// Flips the panel between its two positions, at once or over 0.4 seconds. The tutorial is told of
// a press in both directions, while the analytics event is logged only on opening.
void SelectRoster::ToggleShow(bool now)
{
    if (auto tutorial = TutorialMgr::_inst())
        tutorial->SetBattleToggleButtonPressed(true);
    _show = !_show;
    if (_toggleFrame)
        _toggleFrame->SetActive(_show);
    const Vec3 target = _show ? _showLoc : _hideLoc;
    if (now) {
        transform().SetLocalPosition(target);
    } else {
        Tween::MoveLocal(OwnerRef(), target, 0.4f).SetEase(Ease::OutBack);
        if (_toggleButton)
            Tween::RotateLocal(_toggleButton, Vec3(0, 0, _show ? 0 : 180), 0.4f).SetEase(Ease::OutBack);
    }
    if (_show)
        AnalyticsMgr::LogGenericEvent(3, "battle", "edit_deck");
}

// Reads the models from the slots and not from the sorted list, because a drag exchanges only what
// the slots hold. Slots without a model are skipped, so the result can have fewer than three
// runners or be empty.
std::vector<RunnerModelPtr> SelectRoster::GetCombatRoster() const
{
    std::vector<RunnerModelPtr> roster;
    const size_t count = std::min<size_t>(kRacers, RunnerCount());
    for (size_t i = 0; i < count && i < _slots.size(); ++i)
        if (_slots[i] && _slots[i]->_model)
            roster.push_back(std::make_shared<RunnerModel>(RunnerModel::CopyOf(*_slots[i]->_model)));
    return roster;
}

std::vector<Vec3> SelectRoster::GetStartPositions() const
{
    std::vector<Vec3> positions;
    const size_t count = std::min<size_t>(5, RunnerCount());
    for (size_t i = 0; i < count && i < _slots.size(); ++i)
        if (_slots[i] && _slots[i]->_nomletUI)
            positions.push_back(_slots[i]->_nomletUI->transform().Position());
    return positions;
}

} // namespace zb
