#pragma once
/// ToggleGroup: at most one of its toggles is on (exactly one unless switching off is allowed).
#include <vector>

#include "engine/scene/Component.h"

namespace zb {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    /// The toggle that is on, or null.
    Ref<Toggle> ActiveToggle() const;

    /// Used by Toggle.
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    /// Turns off every toggle but `on`.
    void TurnOffOthers(Toggle& on);

private:
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

} // namespace zb
