#pragma once
/// UFOCtrl: the UFO that crosses the top of the home screen at set times. After login it waits the
/// configured first wait, then shows for the stay time and hides for the interval, round after
/// round, held before each showing while `_pauseUFO` is set (the HUD sets it below the unlock
/// level). While shown it flies between its turning points with a vertical bob, its rotor facing
/// the way it flies; a tap hides it and opens the UFO bonus offer. Scene singleton, main thread.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class UFOCtrl : public Component {
public:
    enum class State { Hide = 0, Show = 1 };

    Ref<SceneObject> _ufoObj;
    Ref<SceneObject> _rotor;
    float _amplitude = 1;
    float _leftPoint = 0;    ///< local x, scaled by the canvas width at start
    float _rightPoint = 200; ///< local x, scaled by the canvas width at start
    float _moveSpeed = 20;   ///< local units a second; the sign is the direction
    float _ampSpeed = 1;     ///< radians a second
    Vec2 _basePos{100, 100};
    bool _pauseUFO = false;
    State _state = State::Hide;
    Ref<SceneObject> _finger;
    Ref<RectTransform> _canvasTrans;
    float _baseWidth = 825;

    static Ref<UFOCtrl> _inst() { return s_inst; }

    /// The UFO's tap: opens the bonus offer and hides the UFO.
    void OnClicked();
    /// Shows the tutorial's finger over the UFO.
    void ShowFigter();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoCycle();

    CoroutineHandle _startCo;
    CoroutineHandle _cycleCo;

    static inline Ref<UFOCtrl> s_inst;
};

} // namespace zb
