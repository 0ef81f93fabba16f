/*
 * Turns receiver events into clicks and colour fades. Awake subscribes to the receiver on the same
 * object; OnInputEvent forwards presses, releases and exits to the effect, which passes them to
 * its tint if that transition is chosen. A tint runs at most one fade routine, and a new target
 * redirects the running one through the shared colour and time fields.
 */
#include "uikit/elements/ZenthoButton.h"

#include "engine/core/Time.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "uikit/canvas/WorldRect.h"
#include "uikit/elements/ZenthoImage.h"
#include "uikit/input/ZenthoUIInput.h"

namespace zb {

void ColorTint::ChangeColor(Color color, const Ref<Component>& owner)
{
    ZenthoImage* image = _targetGraphic.Get();
    if (!image)
        return;
    // Starting from the colour now on the image avoids a jump when a release interrupts a press
    // fade halfway.
    _currentColor = image->Color();
    _targetColor = color;
    _tintTime = 0;
    if (_tintHandle && !_tintHandle->IsOver())
        return; // the running fade goes on toward the new target
    // A fade that ends in its first step has already run its clean-up.
    CoroutineHandle handle = CoroutineMgr::StartCoroutine(DoChangeColor(owner), 0);
    if (handle.IsOver())
        _tintHandle.reset();
    else
        _tintHandle = handle;
}

Routine ColorTint::DoChangeColor(Ref<Component> owner)
{
    // The clean-up can run after the tint is gone, so it holds the tint weakly. Clearing the
    // handle is what lets the next ChangeColor start a new routine.
    std::weak_ptr<ColorTint> weak = weak_from_this();
    CoroutineMgr::RegisterCleanup(Cleanup([weak] {
        if (auto tint = weak.lock())
            tint->_tintHandle.reset();
    }));
    for (bool first = true;; first = false) {
        // The first step shows the start colour without adding frame time; later steps stop once
        // the owner is gone.
        if (!first) {
            if (!owner)
                co_return;
            _tintTime += Time::deltaTime();
        }
        ZenthoImage* image = _targetGraphic.Get();
        if (!image)
            co_return;
        const float ratio = _tintTime / _fadeDuration;
        // Written as a negation so that NaN ends the fade too: a duration of 0 gives 0 / 0 in the
        // first step and sets the target colour at once. With 0.1 s, 0.025 s of fading gives a
        // ratio of 0.25.
        if (!(ratio < 1)) {
            image->Color(_targetColor);
            co_return;
        }
        image->Color(Color::Lerp(_currentColor, _targetColor, ratio));
        co_yield nullptr;
    }
}

void ZenthoUIEffect::OnPress(const Ref<Component>& owner)
{
    if (_transition == Transition::ColorTint && _colorTint)
        _colorTint->OnPress(owner);
}

void ZenthoUIEffect::OnRelease(const Ref<Component>& owner)
{
    if (_transition == Transition::ColorTint && _colorTint)
        _colorTint->OnRelease(owner);
}

void ZenthoButton::Awake()
{
    _root = GetComponent<WorldRect>();
    _inputReceiver = GetComponent<ZenthoUIInputReceiver>();
    // Without a receiver the button stays inert, as nothing else feeds it events.
    if (!_inputReceiver) {
        L::e("UI", "input receiver is missing");
        return;
    }
    // The listener holds the button weakly: a button destroyed before its receiver hears nothing.
    Ref<ZenthoButton> self = RefOf(*this);
    _inputReceiver->_onEvent += [self](InputTracker::InputType type, InputTracker::InputEvent event, Vec3 a, Vec3 b) {
        if (ZenthoButton* button = self.Get())
            button->OnInputEvent(type, event, a, b);
    };
}

void ZenthoButton::OnInputEvent(InputTracker::InputType inputType, InputTracker::InputEvent eventType, Vec3, Vec3)
{
    if (inputType == InputTracker::InputType::Touch2)
        return;
    const Ref<Component> self = RefOf<Component>(*this);
    switch (eventType) {
    case InputTracker::InputEvent::Pressed:
        _transition.OnPress(self);
        break;
    case InputTracker::InputEvent::Released:
        _onClick.Call();
        _transition.OnRelease(self);
        break;
    // Leaving the rect restores the colour but does not click.
    case InputTracker::InputEvent::Exit:
        _transition.OnRelease(self);
        break;
    case InputTracker::InputEvent::Enter:
    case InputTracker::InputEvent::Dragging:
        break;
    }
}

} // namespace zb
