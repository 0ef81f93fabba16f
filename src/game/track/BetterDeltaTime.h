#pragma once
/// BetterDeltaTime: the smoothed frame time by which all runner motion is integrated: the mean of
/// the last 30 frame times, each clamped to [1/90, 1/15] s, so a long frame moves runners at most
/// 1/15 s worth and a single spike is spread over 30 frames. One per scene.
#include <vector>

#include "engine/scene/Component.h"

namespace zb {

class BetterDeltaTime : public Component {
public:
    static constexpr float kMin = 1.0f / 90.0f;
    static constexpr float kMax = 1.0f / 15.0f;
    static constexpr size_t kWindow = 30;
    static constexpr float kWithoutInstance = 1.0f / 30.0f;

    static Ref<BetterDeltaTime> _inst() { return s_inst; }

    std::vector<float> _list;
    float _curAvg = kWithoutInstance;
    int _avgCount = 0;

    /// The smoothed frame time; 1/30 s without an instance.
    static float DT();
    /// The engine's frame time, clamped.
    static float GetDT();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Add(float dt);
    static inline Ref<BetterDeltaTime> s_inst;
};

} // namespace zb
