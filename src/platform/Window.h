#pragma once
/// Window: the desktop window with its GL context, and the source of input events. The game is laid
/// out in points; the drawable may have more pixels (HiDPI).
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace zb {

struct WindowEvent {
    enum class Kind {
        Quit,
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        Minimized,
        Restored,
        Resized
    };
    Kind kind = Kind::Quit;
    glm::vec2 position{0}; ///< window points, top-left origin, as the platform reports them
    int pointerId = 0;
    glm::vec2 wheel{0};
    int key = 0;
    std::string text;
};

class Window {
public:
    virtual ~Window() = default;
    /// The next pending event, or nothing.
    virtual std::optional<WindowEvent> PollEvent() = 0;
    /// Size of the window in points.
    virtual glm::ivec2 Size() const = 0;
    /// Size of the drawable in pixels.
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void SwapBuffers() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    /// Honoured as a maximised window on a desktop.
    virtual void SetFullScreen(bool fullScreen) = 0;
    /// Display refreshes each swap waits for (0: none).
    virtual void SetSwapInterval(int interval) = 0;
    /// False once the display failed under the window (destroyed from outside, connection lost):
    /// nothing may be drawn into it any more.
    virtual bool CanDraw() const { return true; }
};

} // namespace zb
