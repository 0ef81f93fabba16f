#pragma once
/// FinishLine: the lap payment effect on the track's line: it pops, bursts coins and floats the paid
/// amount as "+{0}" from a small pool of texts (with every text afloat, no number shows). One per scene.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class ParticleSystem;
class WorldText;

class FinishLine : public Component {
public:
    Ref<ParticleSystem> _coinParticle;
    std::vector<Ref<WorldText>> _coinNumberTextMesh; ///< the free pool
    std::vector<Ref<WorldText>> _inUseCoinNumberTextMesh;
    Vec3 _coinTextMoveUp{0};
    float _coinTextMoveUpTime = 0.6f;
    Vec3 _origScale{1};
    Vec3 _origPosition{0};
    CoroutineHandle _coro;

    static Ref<FinishLine> _inst() { return s_inst; }

    void Ping(int64_t totalCoins);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoShowNumber(int64_t totalCoins);

    static inline Ref<FinishLine> s_inst;
};

} // namespace zb
