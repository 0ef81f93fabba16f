#pragma once
/// SkidMark: a kart's marks on the race track. Once left behind on the track they fade out and
/// destroy themselves, so a long battle leaves no growing pile of objects.
#include "engine/scene/Component.h"

namespace zb {

class SkidMark : public Component {
public:
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kFadeSeconds = 1.5f;

    /// Starts the fade; called when the kart lets go of the marks.
    void Release();

protected:
    void Awake() override;
};

} // namespace zb
