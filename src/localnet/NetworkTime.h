#pragma once
/// NetworkTime: the link's clock in seconds, started on first use (or by SetOffset) and shifted by
/// an offset that accumulates until Reset. It follows the installed clock's wall time, so setting
/// the device clock moves it too. Main thread.
#include <cstdint>

namespace zb {

class NetworkTime {
public:
    static float Now();
    /// Restarts at zero and clears the offset.
    static void Reset();
    /// Adds to the offset; starts the clock first when it was not running.
    static void SetOffset(float offset);

private:
    static inline bool _isSet = false;
    static inline int64_t _startDate = 0; ///< Unix milliseconds of the last Reset
    static inline float _offset = 0;
};

} // namespace zb
