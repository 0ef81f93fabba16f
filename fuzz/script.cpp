// Any text compiles to a script or to a script error, and what compiles runs to a result or a
// script error in bounded time: every read of the clock moves it a millisecond, so a loop stops
// after about a thousand passes, and a run that yields is stepped for at most 20 frames.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "framework/modules/Modules.h"
#include "framework/routines/CoroutineMgr.h"
#include "interpreter/CSharpParser.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace {

class TickingClock final : public zb::Clock {
public:
    double SteadySeconds() const override { return double(++_ticks) / 1000.0; }
    int64_t UnixMillis() const override { return 1'767'225'600'000 + _ticks.load(); }

private:
    mutable std::atomic<int64_t> _ticks{0};
};

/// A headless engine with the framework's modules, so that the routine of a run that yields steps.
zb::Engine& TheEngine()
{
    static TickingClock clock;
    static std::unique_ptr<zb::Engine> engine = [] {
        zb::Clock::Install(&clock);
        zb::Log::SetLevel(zb::LogLevel::Error);
        auto e = std::make_unique<zb::Engine>();
        e->GetScene().Register(0, "first", [] {});
        zb::framework::InstallModules(*e);
        e->Boot(0);
        e->Step();
        return e;
    }();
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zb::interpreter;
    zb::Engine& engine = TheEngine();
    try {
        ScriptFunction run = CSharpCompiler::Compile(std::string(reinterpret_cast<const char*>(data), size));
        zb::CoroutineHandle handle = HandleFromValue(run());
        for (int frame = 0; frame < 20 && !handle.IsNull() && !handle.IsDone(); ++frame)
            engine.Step();
        if (!handle.IsNull() && !handle.IsDone())
            zb::CoroutineMgr::StopCoroutine(handle);
    } catch (const ScriptError&) {
        // A script error is an answer; anything else that leaves is a finding.
    }
    return 0;
}
