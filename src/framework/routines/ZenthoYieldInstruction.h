#pragma once
/// Waits that a routine can yield.
#include "framework/routines/CoroutineHandle.h"

namespace zb {

/// The framework's own waits. Yield gives the delay before the routine's next step; the largest
/// float means that the instruction took the routine out of the update lists and brings it back
/// (or stops it) itself. The instruction object lives only until Yield returns.
class ZenthoYieldInstruction {
public:
    virtual ~ZenthoYieldInstruction() = default;
    virtual float Yield(CoroutineHandle coro) { return 0; }
};

/// A wait that the engine side runs: the routine leaves the update lists and comes back, without
/// delay, in the pass after the wait reports done. Checked once per frame on the main thread.
class EngineWait {
public:
    virtual ~EngineWait() = default;
    virtual bool IsDone() = 0;
};

/// Waits for seconds of real time, which run on while the game is paused or slowed down.
class WaitForSecondsRealtime : public EngineWait {
public:
    explicit WaitForSecondsRealtime(float seconds);
    bool IsDone() override;

private:
    double _until;
};

} // namespace zb
