#pragma once
/// SdlWindow: the desktop window, with an OpenGL ES 3 context that is current on the thread that made
/// it. It opens in the portrait 9:16 shape at 90% of the usable height of the display, keeps that
/// shape when resized by hand, and answers a full-screen request with a maximised window. Mouse and
/// touch arrive as the same pointer. With no display it throws std::runtime_error saying so; SDL's
/// offscreen driver (SDL_VIDEODRIVER=offscreen) needs none and still renders.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Window.h"

namespace zb {

struct SdlWindowOptions {
    std::string title = "Zorbenna";
    /// 4x multisampling: smooth edges, but slow in software rendering.
    bool multisample = false;
    /// The size in points; by default it fits the display.
    std::optional<glm::ivec2> size;
    /// Turns vertical sync on; tests and captures run faster without it.
    bool vsync = true;
};

class SdlWindow final : public Window {
public:
    explicit SdlWindow(SdlWindowOptions options = {});
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::optional<WindowEvent> PollEvent() override;
    glm::ivec2 Size() const override;
    glm::ivec2 DrawableSize() const override;
    void SwapBuffers() override;
    bool CanDraw() const override;
    void SetTitle(const std::string& title) override;
    void SetFullScreen(bool fullScreen) override;
    void SetSwapInterval(int interval) override;

    /// The video driver in use ("x11", "wayland", "offscreen", ...).
    std::string DriverName() const;

private:
    struct State;
    void KeepPortrait();

    std::unique_ptr<State> _state;
};

} // namespace zb
