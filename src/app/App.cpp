#include "app/App.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/Options.h"
#include "engine/Engine.h"
#include "platform/Log.h"

namespace zb {
namespace {

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

/// Runs frames until the window closes or the frame budget is spent.
int RunLoop(Engine& engine, const Options& options)
{
    long frame = 0;
    while (engine.Step()) {
        ++frame;
        if (options.frames && frame >= *options.frames)
            break;
    }
    engine.Shutdown();
    return 0;
}

} // namespace

int RunApp(int argc, char** argv)
{
    Options options;
    if (auto status = ParseOptions(argc, argv, options))
        return *status;
    if (!HasDisplay() && !options.frames) {
        std::fprintf(stderr, "zorbenna: no display to show the game on; run it headless with --frames N "
                             "and see the last frame with --screenshot FILE\n");
        return 2;
    }
    // Software frames take twice as long while glibc keeps trimming the heap.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    try {
        Engine engine;
        return RunLoop(engine, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorbenna: %s\n", e.what());
        return 1;
    }
}

} // namespace zb
