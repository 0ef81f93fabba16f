#pragma once
/// InitializeApp: the app set-up that runs once before the first scene loads: vertical sync on every
/// refresh, a target of 30 frames a second, and a resolution whose longer side is at most 1280
/// pixels.
#include <glm/vec2.hpp>

namespace zb {

class InitializeApp {
public:
    static constexpr int kTargetFrameRate = 30;
    static constexpr int kMaxLongSide = 1280;

    static void OnInitializeApp();
    /// The screen's size scaled so that its longer side is at most 1280, rounded to whole pixels.
    static glm::ivec2 CappedResolution(glm::ivec2 screen);
};

} // namespace zb
