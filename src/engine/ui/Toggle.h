#pragma once
/// Toggle: an on/off switch flipped by a click. Its mark (a check or a highlighted tab face) is shown
/// while it is on. In a group, turning one on turns the others off, and the one that is on cannot be
/// turned off by a click unless the group allows it.
#include "engine/core/Signal.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace zb {

class ToggleGroup;

class Toggle : public Component, public PointerClickHandler {
public:
    /// After every change of the value, with the new value.
    Signal<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the value; with `notify` false onValueChanged is not emitted.
    void SetIsOn(bool on, bool notify = true);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// The object shown while on.
    void SetMark(Ref<SceneObject> mark);
    void SetGroup(Ref<ToggleGroup> group);
    Ref<ToggleGroup> Group() const { return _group; }

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override { ShowState(); }
    void OnDestroy() override;

private:
    void ShowState();

    Ref<SceneObject> _mark;
    Ref<ToggleGroup> _group;
    bool _isOn = false;
    bool _interactable = true;
};

} // namespace zb
