/*
 * Swaps the queued events into the current frame and replays them to track the pointer's position
 * and pressed state.
 */
#include "engine/input/Input.h"

namespace zb {

void Input::BeginFrame()
{
    // Emptied before the swap, or last frame's events would return in the queue.
    s_frame.clear();
    s_frame.swap(s_next);
    for (const InputEvent& e : s_frame) {
        if (e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerMove ||
            e.kind == InputEvent::Kind::PointerUp)
            s_pointer = e.position;
        // A press and release in one frame leave this false; only the event list shows both.
        if (e.kind == InputEvent::Kind::PointerDown)
            s_down = true;
        if (e.kind == InputEvent::Kind::PointerUp)
            s_down = false;
    }
}

void Input::Clear()
{
    s_frame.clear();
    s_next.clear();
    s_down = false;
}

} // namespace zb
