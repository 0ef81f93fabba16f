/*
 * Keeps the group's toggles in the order they were added, finds the one that is on and switches
 * the others off.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace zb {

Ref<Toggle> ToggleGroup::ActiveToggle() const
{
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->IsOn())
            return t;
    return {};
}

void ToggleGroup::Add(Toggle& toggle)
{
    _toggles.push_back(RefOf(toggle));
}

void ToggleGroup::Remove(Toggle& toggle)
{
    const Ref<Toggle> ref = RefOf(toggle);
    // Refs that have gone null are swept out along with the toggle.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return t == ref || !t; });
}

void ToggleGroup::TurnOffOthers(Toggle& on)
{
    // SetIsOn emits onValueChanged, and a handler may add or remove toggles, so the loop walks a
    // copy that such a change cannot invalidate.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t && t.Get() != &on)
            t->SetIsOn(false);
}

} // namespace zb
