#pragma once
/// Input: the pointer, wheel, key and text events of this frame, in order. Mouse and touch are the
/// same pointer. Positions are screen points with the origin at the bottom left.
///
/// Events are consumed, never polled: a press and its release in one frame are two events.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    Vec2 position{0};  ///< screen points, bottom-left origin
    int pointerId = 0; ///< 0 for the mouse; touches count from 1
    Vec2 wheel{0};     ///< wheel steps, +y away from the user
    int key = 0;       ///< platform key code (SDL keycodes)
    std::string text;  ///< UTF-8 for Text
};

class Input {
public:
    /// Events of the frame that runs now.
    static const std::vector<InputEvent>& Events() { return s_frame; }
    /// Adds an event for the next frame (the window and tests feed it).
    static void Push(InputEvent event) { s_next.push_back(std::move(event)); }
    /// Where the pointer was last seen.
    static Vec2 PointerPosition() { return s_pointer; }
    static bool PointerDown() { return s_down; }
    /// Moves the queued events into the frame; the engine calls it once a frame.
    static void BeginFrame();
    static void Clear();

private:
    static inline std::vector<InputEvent> s_frame;
    static inline std::vector<InputEvent> s_next;
    static inline Vec2 s_pointer{0};
    static inline bool s_down = false;
};

} // namespace zb
