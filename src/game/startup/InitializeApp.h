#pragma once
/// InitializeApp: the app set-up that runs once before the first scene loads: vertical sync on every
/// refresh, a target of 30 frames a second, and frames whose longer side is at most 1280 pixels,
/// shown scaled to the window.
namespace zb {

class InitializeApp {
public:
    static constexpr int kTargetFrameRate = 30;
    static constexpr int kMaxLongSide = 1280;

    static void OnInitializeApp();
};

} // namespace zb
