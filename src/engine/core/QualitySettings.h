#pragma once
/// QualitySettings: what the game asks of the frame loop. The swap interval is handed to the window
/// before the next frame; the app's loop waits out the rest of each frame to keep to the target
/// frame rate while it shows a window (a headless run steps as fast as it can). The frame drawn has
/// at most the capped number of pixels on its longer side; a larger window shows it scaled up.
#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

namespace zb {

class QualitySettings {
public:
    /// Display refreshes a frame waits for: 0 none, 1 every refresh; -1 (until set) keeps the window's own.
    static int VSyncCount() { return s_vSyncCount; }
    static void SetVSyncCount(int count) { s_vSyncCount = count < 0 ? 0 : count; }
    /// Frames a second the loop aims at; 0 or less for no limit.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { s_targetFrameRate = framesPerSecond; }
    /// Pixels on the longer side of the frame drawn at most; 0 or less for no cap.
    static int MaxFrameSide() { return s_maxFrameSide; }
    static void SetMaxFrameSide(int pixels) { s_maxFrameSide = pixels; }
    /// The frame drawn for a drawable of `pixels`: scaled so that its longer side is at most the cap,
    /// each side rounded to whole pixels.
    static glm::ivec2 CappedFrame(glm::ivec2 pixels)
    {
        const int longer = std::max(pixels.x, pixels.y);
        if (s_maxFrameSide <= 0 || longer <= s_maxFrameSide)
            return pixels;
        const double factor = double(s_maxFrameSide) / double(longer);
        return {int(std::lround(pixels.x * factor)), int(std::lround(pixels.y * factor))};
    }

private:
    static inline int s_vSyncCount = -1;
    static inline int s_targetFrameRate = 0;
    static inline int s_maxFrameSide = 0;
};

} // namespace zb
