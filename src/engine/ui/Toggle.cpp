/*
 * Holds an on/off state that clicks or code change through SetIsOn, which settles the group,
 * updates the mark and then emits the signal. The group is told when the toggle joins, leaves or
 * is destroyed.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace zb {

void Toggle::SetIsOn(bool on, bool notify)
{
    if (on == _isOn)
        return;
    _isOn = on;
    // `_isOn` is already set here, so a nested call with the same value returns at once.
    if (on && _group)
        _group->TurnOffOthers(*this);
    ShowState();
    if (notify)
        onValueChanged.Emit(on);
}

void Toggle::SetInteractable(bool interactable)
{
    _interactable = interactable;
    ShowState();
}

void Toggle::SetMark(Ref<SceneObject> mark)
{
    _mark = std::move(mark);
    ShowState();
}

void Toggle::SetGroup(Ref<ToggleGroup> group)
{
    if (_group)
        _group->Remove(*this);
    _group = std::move(group);
    if (_group) {
        _group->Add(*this);
        if (_isOn)
            _group->TurnOffOthers(*this);
    }
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (!_interactable)
        return;
    // Only clicks are refused; code can still turn the last one off through SetIsOn.
    if (_isOn && _group && !_group->AllowSwitchOff())
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnDestroy()
{
    if (_group)
        _group->Remove(*this);
}

void Toggle::ShowState()
{
    if (_mark)
        _mark->SetActive(_isOn);
    if (auto graphic = GetComponent<Graphic>())
        graphic->SetTint(_interactable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 0.6f});
}

} // namespace zb
