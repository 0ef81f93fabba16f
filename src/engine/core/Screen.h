#pragma once
/// Screen: the size of what is shown, in screen points (bottom-left origin), and how many drawable
/// pixels make a point. The engine sets it from the window each frame; headless it keeps the size it
/// was given (the portrait layout size by default).
#include "engine/core/Math.h"

namespace zb {

class Screen {
public:
    static Vec2 Size() { return s_size; }
    static float Width() { return s_size.x; }
    static float Height() { return s_size.y; }
    /// Drawable pixels per point (2 on a HiDPI display).
    static float PixelScale() { return s_pixelScale; }
    static void Set(Vec2 sizeInPoints, float pixelScale)
    {
        s_size = sizeInPoints;
        s_pixelScale = pixelScale;
    }

private:
    static inline Vec2 s_size{720, 1280};
    static inline float s_pixelScale = 1;
};

} // namespace zb
