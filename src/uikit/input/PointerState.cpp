/*
 * Keeps the pointers now held down and the mouse's last position in one static state. Each public
 * reader calls Refresh first: the first call in a frame applies that frame's events and later ones
 * return at once, so trackers reading at different moments of a frame agree.
 */
#include "uikit/input/PointerState.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace zb {
namespace {

struct Pointer {
    int id;
    Vec2 position;
    bool releasing; ///< went up in the frame it went down: let go next frame
};

struct State {
    int64_t frame = -1;
    std::vector<Pointer> down; ///< mouse and touches, in the order they went down
    Vec2 mouse{0};
};

State& S()
{
    static State state;
    return state;
}

} // namespace

void PointerState::Refresh()
{
    State& s = S();
    if (s.frame == Time::frameCount())
        return;
    s.frame = Time::frameCount();
    // Done before the new events are read, so a pointer marked in an earlier frame has had its
    // turn as held.
    std::erase_if(s.down, [](const Pointer& p) { return p.releasing; });
    std::vector<int> wentDown;
    for (const InputEvent& e : Input::Events()) {
        if (e.kind != InputEvent::Kind::PointerDown && e.kind != InputEvent::Kind::PointerMove &&
            e.kind != InputEvent::Kind::PointerUp)
            continue;
        if (e.pointerId == 0)
            s.mouse = e.position;
        auto it = std::find_if(s.down.begin(), s.down.end(), [&](const Pointer& p) { return p.id == e.pointerId; });
        if (e.kind == InputEvent::Kind::PointerDown) {
            if (it == s.down.end())
                s.down.push_back({e.pointerId, e.position, false});
            else
                it->releasing = false;
            wentDown.push_back(e.pointerId);
        } else if (it != s.down.end()) {
            it->position = e.position;
            if (e.kind == InputEvent::Kind::PointerUp) {
                // A touch that goes down and up in frame 10 is marked and still counts there; the
                // refresh in frame 11 drops it. One that went down earlier is dropped at once.
                if (std::find(wentDown.begin(), wentDown.end(), e.pointerId) != wentDown.end())
                    it->releasing = true;
                else
                    s.down.erase(it);
            }
        }
    }
}

bool PointerState::MouseHeld()
{
    Refresh();
    const auto& down = S().down;
    return std::any_of(down.begin(), down.end(), [](const Pointer& p) { return p.id == 0; });
}

Vec2 PointerState::MousePosition()
{
    Refresh();
    return S().mouse;
}

int PointerState::TouchCount()
{
    Refresh();
    const auto& down = S().down;
    return int(std::count_if(down.begin(), down.end(), [](const Pointer& p) { return p.id != 0; }));
}

Vec2 PointerState::TouchPosition(int index)
{
    Refresh();
    // The mouse is passed over without using up the index: with 0, 4 and 7 down, index 1 gives
    // pointer 7.
    for (const Pointer& p : S().down)
        if (p.id != 0 && index-- == 0)
            return p.position;
    return Vec2(0);
}

} // namespace zb
