#pragma once
/// CoinSplash: the claim's flight of coins from the chest to the bank's coin icon, which pulses when
/// they land.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class ParticleSystem;
class SceneObject;

class CoinSplash : public Component {
public:
    Vec3 _startPos{0};  ///< local
    Vec3 _targetPos{0}; ///< world
    float _time = 0.8f;
    Ref<SceneObject> _coinObj;
    Ref<SceneObject> _treasureChestObj;
    Ref<ParticleSystem> _particleSystem;
    Vec3 _coinObjOriginalScale{1};

    /// Starts the flight; the handle ends when the coins have landed.
    CoroutineHandle Show();

protected:
    void Start() override;
    void OnDisable() override;

private:
    Routine DoHide();
};

} // namespace zb
