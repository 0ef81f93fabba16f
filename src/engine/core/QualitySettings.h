#pragma once
/// QualitySettings: what the game asks of the frame loop. The swap interval is handed to the window
/// before the next frame; the app's loop waits out the rest of each frame to keep to the target
/// frame rate while it shows a window (a headless run steps as fast as it can).
namespace zb {

class QualitySettings {
public:
    /// Display refreshes a frame waits for: 0 none, 1 every refresh; -1 (until set) keeps the window's own.
    static int VSyncCount() { return s_vSyncCount; }
    static void SetVSyncCount(int count) { s_vSyncCount = count < 0 ? 0 : count; }
    /// Frames a second the loop aims at; 0 or less for no limit.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { s_targetFrameRate = framesPerSecond; }

private:
    static inline int s_vSyncCount = -1;
    static inline int s_targetFrameRate = 0;
};

} // namespace zb
