#pragma once
/// AudioSystem: owns the sound output for the engine and the two global mutes (music and sound
/// effects, set from the game's settings). Audio sources play through the installed system; with
/// none, or with a silent device, they keep time and report playing just the same.
#include <memory>

#include "engine/EngineSystem.h"
#include "platform/AudioDevice.h"

namespace zb {

enum class AudioGroup { Music, Effects };

class AudioSystem final : public EngineSystem {
public:
    /// Uses `device`, or opens the system's output (which never fails) when none is given.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The installed system, or null.
    static AudioSystem* Current();
    AudioDevice& Device() { return *_device; }

    /// Process-wide; a muted group plays at volume 0 and keeps its time.
    static void SetMuted(AudioGroup group, bool muted);
    static bool IsMuted(AudioGroup group);

    void OnPause(bool paused) override;

private:
    std::unique_ptr<AudioDevice> _device;
    static inline bool s_muted[2] = {false, false};
};

} // namespace zb
