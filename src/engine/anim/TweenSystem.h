#pragma once
/// TweenSystem: runs the tweens of Tween.h. The app (or a test) installs one in the engine; while it
/// exists it is the system that Tween:: calls use. Tests without an engine call Advance by hand.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/anim/Tween.h"

namespace zb {

/// One tween's state; built by Tween:: and stepped by the system.
struct TweenEntry {
    enum class Kind { MoveLocal, MoveWorld, RotateLocal, ScaleLocal, Value };

    uint64_t id = 0;
    Kind kind = Kind::Value;
    Ref<Object> target;
    Ref<SceneObject> object; ///< the moved object for the transform kinds
    Vec4 from{0}, to{0};
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    // Shared, so that a step calls a callback that stays alive while it runs (it may replace
    // itself) without copying the callback, which would allocate in every frame of the tween.
    std::shared_ptr<const std::function<void(Vec4)>> setter; ///< the Value kind's output
    std::shared_ptr<const std::function<void(float)>> onUpdate;
    std::shared_ptr<const std::function<void()>> onComplete;
    bool started = false;
    bool ended = false;
};

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The installed system, or null.
    static TweenSystem* Current();
    /// The installed system; throws std::logic_error when there is none.
    static TweenSystem& Require();

    void OnUpdate() override;
    /// Steps every tween by `seconds`.
    void Advance(float seconds);

    TweenHandle Add(TweenEntry entry);
    /// The running tween with this id, or null.
    TweenEntry* Find(uint64_t id);
    void CancelAll(const Ref<Object>& target);
    bool IsTweening(const Ref<Object>& target) const;
    size_t Count() const;

private:
    void Step(TweenEntry& entry, float seconds);

    std::vector<std::unique_ptr<TweenEntry>> _tweens;
};

} // namespace zb
