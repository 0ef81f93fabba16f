#pragma once
// A headless engine on a virtual clock with the framework's modules booted, and a log reader.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "framework/modules/Modules.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace zb::test {

/// Appends the log to a file of the test's own for the fixture's lifetime.
class LogCapture {
public:
    LogCapture()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _path = ::testing::TempDir() + "zb_" + info->test_suite_name() + "_" + info->name() + ".log";
        Log::SetFile(_path);
    }
    ~LogCapture() { Log::SetFile(""); }
    std::string Text() const
    {
        std::ifstream in(_path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    std::string _path;
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::Install(&clock);
        engine = std::make_unique<Engine>();
        engine->GetScene().Register(0, "first", [] {});
        framework::InstallModules(*engine);
        engine->Boot(0);
        engine->Step(); // the engine's first frame has no length
        exceptionsAtStart = Log::ExceptionCount();
    }
    void TearDown() override
    {
        engine.reset();
        framework::ResetModules();
        Clock::Install(nullptr);
    }
    /// One frame, `seconds` after the last.
    void Step(double seconds = 0.1)
    {
        clock.Advance(seconds);
        engine->Step();
    }
    void Steps(int count, double seconds = 0.1)
    {
        for (int i = 0; i < count; ++i)
            Step(seconds);
    }

public:
    void StepFor(double seconds) { Step(seconds); }

protected:
    int NewExceptions() const { return Log::ExceptionCount() - exceptionsAtStart; }

    LogCapture log;
    VirtualClock clock;
    std::unique_ptr<Engine> engine;
    int exceptionsAtStart = 0;
};

} // namespace zb::test

#include <chrono>
#include <functional>
#include <thread>

namespace zb::test {

/// Steps the engine until the condition holds, for at most `limitSeconds` of real time.
inline bool PumpUntil(FrameworkTest& t, const std::function<bool()>& condition, double limitSeconds = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        t.StepFor(0.01);
        std::this_thread::yield();
    }
    return true;
}

} // namespace zb::test
