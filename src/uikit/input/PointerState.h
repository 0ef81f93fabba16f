#pragma once
/// PointerState: the mouse and the touches as the trackers read them, taken from the frame's input
/// events once a frame. Events are consumed, not polled: a press and its release within one frame
/// count as held for that frame and let go in the next, so no click is lost. The mouse is pointer 0,
/// touches are the others, in the order they went down. Main thread only.
#include <vector>

#include "engine/core/Math.h"

namespace zb {

class PointerState {
public:
    static bool MouseHeld();
    static Vec2 MousePosition();
    static int TouchCount();
    /// The screen position of touch `index` (0 first), or zero when there are fewer touches.
    static Vec2 TouchPosition(int index);

private:
    static void Refresh();
};

} // namespace zb
