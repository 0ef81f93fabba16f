#pragma once
/// Button: a widget that fires onClick when a press on it is released on it. While pressed it tints
/// its graphic and sinks its content a few points (the face moves down over its lip); when it is not
/// interactable it shows the disabled tint and ignores the pointer, though it still blocks what lies
/// under it. A press that turns into a drag (a scroll) is no click.
#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace zb {

struct ButtonTints {
    Color normal{1, 1, 1, 1};
    Color pressed{0.85f, 0.85f, 0.85f, 1};
    Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
};

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler {
public:
    Signal<> onClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// The graphic that takes the tints; the graphic on the button's object when not set.
    void SetTargetGraphic(Ref<Graphic> graphic);
    void SetTints(ButtonTints tints);
    /// What sinks when pressed, and by how many points; the button's own rect when not set.
    void SetContent(Ref<RectTransform> content, float sinkDepth = 6);
    bool IsPressed() const { return _pressed && _inside; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnEnable() override { ShowState(); }
    void OnDisable() override;

private:
    void ShowState();

    Ref<Graphic> _target;
    Ref<RectTransform> _content;
    ButtonTints _tints;
    float _sinkDepth = 6;
    bool _interactable = true;
    bool _pressed = false;
    bool _inside = false;
};

} // namespace zb
