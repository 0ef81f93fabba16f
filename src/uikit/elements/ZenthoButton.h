#pragma once
/// ZenthoButton: a rect that fires `_onClick` when a press on its receiver is released over it,
/// with a colour tint as feedback: the target image fades to the pressed colour while the pointer is
/// down and back on release or when the pointer leaves. The second touch is ignored. `_interractable`
/// is kept with the button and gates nothing. Main thread only.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "framework/util/SafeAction.h"
#include "uikit/input/InputTracker.h"

namespace zb {

class WorldRect;
class ZenthoImage;
class ZenthoUIInputReceiver;

/// Fades an image's colour; the fade runs as a routine bounded by its owner's life.
class ColorTint : public std::enable_shared_from_this<ColorTint> {
public:
    Ref<ZenthoImage> _targetGraphic;
    Color _normalColor{1, 1, 1, 1};
    Color _pressedColor{0.5f, 0.5f, 0.5f, 1};
    float _fadeDuration = 0.1f;

    void OnPress(const Ref<Component>& owner) { ChangeColor(_pressedColor, owner); }
    void OnRelease(const Ref<Component>& owner) { ChangeColor(_normalColor, owner); }
    bool IsFading() const { return _tintHandle.has_value(); }

private:
    void ChangeColor(Color color, const Ref<Component>& owner);
    Routine DoChangeColor(Ref<Component> owner);

    Color _targetColor{1, 1, 1, 1};
    Color _currentColor{1, 1, 1, 1};
    float _tintTime = 0;
    std::optional<CoroutineHandle> _tintHandle;
};

class ZenthoUIEffect {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    Transition _transition = Transition::None;
    std::shared_ptr<zb::ColorTint> _colorTint = std::make_shared<zb::ColorTint>();

    void OnPress(const Ref<Component>& owner);
    void OnRelease(const Ref<Component>& owner);
};

class ZenthoButton : public Component {
public:
    bool _interractable = false;
    SafeAction<> _onClick;
    ZenthoUIEffect _transition;

protected:
    void Awake() override;

private:
    void OnInputEvent(InputTracker::InputType inputType, InputTracker::InputEvent eventType, Vec3 currentPosition,
                      Vec3 startPosition);

    Ref<WorldRect> _root;
    Ref<ZenthoUIInputReceiver> _inputReceiver;
};

} // namespace zb
