#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>

#include "platform/KeyValueSettings.h"
#include "platform/Log.h"

// Last: the X headers define short macro names that no other header should see.
#include <SDL_syswm.h>

#if defined(ZB_SANITIZED)
/// The GL driver (more with multisampling) and the desktop bus that SDL opens keep some memory for
/// the process and never free it. That is not ours to mend, so LeakSanitizer leaves it out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:_dri.so\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\nleak:libdbus-1\n";
}
#endif

namespace zb {
namespace {

constexpr float kPortrait = 9.0f / 16.0f;

std::string SdlError(const std::string& what)
{
    return what + ": " + SDL_GetError();
}

/// The first size to open at: the portrait shape at 90% of the usable display height.
glm::ivec2 FittingSize()
{
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
        return {405, 720};
    int height = int(std::lround(float(usable.h) * 0.9f));
    int width = int(std::lround(float(height) * kPortrait));
    if (width > usable.w) {
        width = usable.w;
        height = int(std::lround(float(width) / kPortrait));
    }
    return {std::max(width, 90), std::max(height, 160)};
}

void SetContextAttributes(bool multisample)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Resolving a multisampled frame needs an alpha channel in this driver set.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

/// Keeps the GL driver's libraries loaded until the process ends. Unloaded with the context, they
/// take the names of their allocations with them, and LeakSanitizer then reports what the driver
/// keeps for the process as leaks it cannot attribute.
void KeepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libglapi", "libgbm", "libgallium"})
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

/// The display failed under the game: a request on a window that was destroyed from outside, or the
/// connection to the X server lost. Xlib's own handlers end the process on the spot with nothing
/// saved; these let the frame loop end as a closed window does.
volatile sig_atomic_t g_displayFailed = 0;
volatile sig_atomic_t g_connectionLost = 0;

#if defined(SDL_VIDEO_DRIVER_X11)
extern "C" int OnXError(Display*, XErrorEvent* error)
{
    if (!g_displayFailed)
        Log::Error("window", "the X server refused a request (error {}, request {}); the game ends",
                   int(error->error_code), int(error->request_code));
    g_displayFailed = 1;
    return 0;
}

extern "C" void KeepRunningAfterIoError(Display*, void*) {}

using ExitHandler = void (*)(Display*, void*);
void (*g_setExitHandler)(Display*, ExitHandler, void*) = nullptr;

extern "C" int OnXIoError(Display* display)
{
    // Another connection of the process (SDL and the GL driver open their own) keeps running too.
    if (g_setExitHandler)
        g_setExitHandler(display, KeepRunningAfterIoError, nullptr);
    if (g_connectionLost)
        return 0;
    g_displayFailed = 1;
    g_connectionLost = 1;
    Log::Error("window", "the connection to the X server was lost; the game ends");
    // Where Xlib ends the process after this handler, the settings are written here first.
    if (!g_setExitHandler)
        KeyValueSettings::Current().Save();
    return 0;
}

/// Routes X errors to the handlers above. Xlib is the one SDL loaded; nothing is linked for it.
void HandleXErrors(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return;
    using ErrorHandler = int (*)(Display*, XErrorEvent*);
    using IoHandler = int (*)(Display*);
    auto setError = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    auto setIo = reinterpret_cast<IoHandler (*)(IoHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    g_setExitHandler = reinterpret_cast<void (*)(Display*, ExitHandler, void*)>(dlsym(xlib, "XSetIOErrorExitHandler"));
    if (setError)
        setError(OnXError);
    if (setIo)
        setIo(OnXIoError);
    if (g_setExitHandler)
        g_setExitHandler(info.info.x11.display, KeepRunningAfterIoError, nullptr);
    dlclose(xlib); // SDL still holds it
}
#else
void HandleXErrors(SDL_Window*) {}
#endif

} // namespace

struct SdlWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool keepingShape = false;
    bool failureReported = false;
};

SdlWindow::SdlWindow(SdlWindowOptions options) : _state(std::make_unique<State>())
{
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Touch arrives as the mouse: one pointer for both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(SdlError("no display to open a window on"));
    const glm::ivec2 size = options.size.value_or(FittingSize());
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    for (bool multisample : {options.multisample, false}) {
        SetContextAttributes(multisample);
        _state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                          size.y, flags);
        if (_state->window)
            _state->context = SDL_GL_CreateContext(_state->window);
        if (_state->context)
            break;
        if (_state->window)
            SDL_DestroyWindow(_state->window);
        _state->window = nullptr;
        if (!multisample)
            break;
    }
    if (!_state->context) {
        const std::string reason =
            SdlError("cannot open a window with OpenGL ES 3 (driver " +
                     std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(reason);
    }
    SDL_GL_MakeCurrent(_state->window, _state->context);
    KeepGlDriverLoaded();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(_state->window, std::min(size.x, 180), std::min(size.y, 320));
    g_displayFailed = 0;
    g_connectionLost = 0;
    HandleXErrors(_state->window);
}

SdlWindow::~SdlWindow()
{
    // The window (or the whole display) is gone: what SDL would free there fails, and its teardown
    // puts Xlib's own handlers back, which end the process on the next refusal.
    if (g_displayFailed)
        return;
    if (_state->context)
        SDL_GL_DeleteContext(_state->context);
    if (_state->window)
        SDL_DestroyWindow(_state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::DriverName() const
{
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

glm::ivec2 SdlWindow::Size() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(_state->window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::DrawableSize() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_state->window, &w, &h);
    if (w <= 0 || h <= 0)
        return Size();
    return {w, h};
}

bool SdlWindow::CanDraw() const
{
    return !g_displayFailed;
}

void SdlWindow::SwapBuffers()
{
    if (g_displayFailed)
        return;
    SDL_GL_SwapWindow(_state->window);
}

void SdlWindow::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(_state->window, title.c_str());
}

void SdlWindow::SetFullScreen(bool fullScreen)
{
    if (fullScreen)
        SDL_MaximizeWindow(_state->window);
    else
        SDL_RestoreWindow(_state->window);
}

void SdlWindow::SetSwapInterval(int interval)
{
    if (SDL_GL_SetSwapInterval(interval) != 0)
        Log::Warn("window", "swap interval {} refused: {}", interval, SDL_GetError());
}

void SdlWindow::KeepPortrait()
{
    const Uint32 flags = SDL_GetWindowFlags(_state->window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        return;
    const glm::ivec2 size = Size();
    const int width = int(std::lround(float(size.y) * kPortrait));
    if (std::abs(width - size.x) <= std::max(2, size.x / 100))
        return;
    // The resize that follows reports back here; it already has the shape.
    SDL_SetWindowSize(_state->window, width, size.y);
}

std::optional<WindowEvent> SdlWindow::PollEvent()
{
    SDL_Event e;
    while (!g_displayFailed && SDL_PollEvent(&e)) {
        WindowEvent out;
        using K = WindowEvent::Kind;
        switch (e.type) {
        case SDL_QUIT:
            out.kind = K::Quit;
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT)
                continue;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp;
            out.position = {float(e.button.x), float(e.button.y)};
            return out;
        case SDL_MOUSEMOTION:
            out.kind = K::PointerMove;
            out.position = {float(e.motion.x), float(e.motion.y)};
            return out;
        case SDL_MOUSEWHEEL: {
            out.kind = K::Wheel;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            out.position = {float(x), float(y)};
            out.wheel = {e.wheel.preciseX, e.wheel.preciseY};
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            out.key = int(e.key.keysym.sym);
            return out;
        case SDL_TEXTINPUT:
            out.kind = K::Text;
            out.text = e.text.text;
            return out;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                out.kind = K::Minimized;
                return out;
            case SDL_WINDOWEVENT_RESTORED:
                out.kind = K::Restored;
                return out;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                KeepPortrait();
                out.kind = K::Resized;
                return out;
            case SDL_WINDOWEVENT_CLOSE:
                out.kind = K::Quit;
                return out;
            default:
                continue;
            }
        default:
            continue;
        }
    }
    // A failed display is reported once as the window closing; it is asked for nothing more.
    if (g_displayFailed && !_state->failureReported) {
        _state->failureReported = true;
        return WindowEvent{}; // a quit
    }
    return std::nullopt;
}

} // namespace zb
