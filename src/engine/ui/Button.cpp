/*
 * Keeps a button's look in step with its state. Setters and most pointer handlers change a field
 * and call ShowState, which works out tint and offset afresh from all of them; a click changes no
 * state and only emits onClick.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"

namespace zb {

void Button::SetInteractable(bool interactable)
{
    _interactable = interactable;
    // Dropping the press here keeps the button from appearing held when it is made interactable
    // again.
    if (!interactable)
        _pressed = false;
    ShowState();
}

void Button::SetTargetGraphic(Ref<Graphic> graphic)
{
    _target = std::move(graphic);
    ShowState();
}

void Button::SetTints(ButtonTints tints)
{
    _tints = tints;
    ShowState();
}

void Button::SetContent(Ref<RectTransform> content, float sinkDepth)
{
    _content = std::move(content);
    _sinkDepth = sinkDepth;
    ShowState();
}

void Button::OnPointerDown(const PointerEvent&)
{
    if (!_interactable)
        return;
    _pressed = _inside = true;
    ShowState();
}

void Button::OnPointerUp(const PointerEvent&)
{
    _pressed = false;
    ShowState();
}

void Button::OnPointerClick(const PointerEvent&)
{
    if (_interactable && IsActiveAndEnabled())
        onClick.Emit();
}

void Button::OnPointerEnter(const PointerEvent&)
{
    _inside = true;
    ShowState();
}

void Button::OnPointerExit(const PointerEvent&)
{
    _inside = false;
    ShowState();
}

void Button::OnDisable()
{
    _pressed = false;
    ShowState();
}

void Button::ShowState()
{
    // Without an explicit target or content, the components on the button's own object are used,
    // and either may be absent.
    Ref<Graphic> target = _target ? _target : GetComponent<Graphic>();
    Ref<RectTransform> content = _content ? _content : GetComponent<RectTransform>();
    const bool sunk = _interactable && IsPressed();
    if (target)
        target->SetTint(!_interactable ? _tints.disabled : sunk ? _tints.pressed : _tints.normal);
    // The offset is set outright, not added, so repeated calls do not sink the content further.
    if (content)
        content->SetVisualOffset({0, sunk ? -_sinkDepth : 0});
}

} // namespace zb
