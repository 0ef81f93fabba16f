#pragma once
/// AudioDevice: the sound output, as voices that play PCM buffers. The engine's audio sources are
/// built on it; this is the only place that speaks to the mixer library.
#include <cstdint>
#include <memory>
#include <vector>

namespace zb {

/// Signed 16-bit samples, interleaved when there are two channels.
struct PcmBuffer {
    std::vector<int16_t> samples;
    int channels = 1;
    int sampleRate = 44100;

    int64_t Frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Starts a voice at `volume` in [0, 1]; returns its id, or 0 when nothing can play (no output,
    /// no free voice). Ids are never reused.
    virtual uint64_t Play(const std::shared_ptr<const PcmBuffer>& pcm, bool loop, float volume) = 0;
    /// Calls for a voice that has ended or was never started do nothing.
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetPaused(bool paused) = 0;
    /// False when sound goes nowhere.
    virtual bool HasOutput() const = 0;

    /// The mixer on the system's sound device; without one, on SDL's dummy driver; without that,
    /// a silent device. Never fails; the fallbacks are logged.
    static std::unique_ptr<AudioDevice> Open();
    /// Plays nothing; every Play returns 0.
    static std::unique_ptr<AudioDevice> Silent();
};

} // namespace zb
