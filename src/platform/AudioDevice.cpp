/*
 * Plays PCM buffers through SDL2_mixer, or discards them when no output opens. Play turns a buffer
 * into a cached chunk in the device's format, starts it on a free channel and returns a new voice
 * id; SetVolume and Stop find the channel again by that id. The cache and the channel table have
 * no lock, so one thread should make the calls.
 */
#include "platform/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Log.h"

namespace zb {
namespace {

constexpr int kVoices = 32;

class SilentDevice final : public AudioDevice {
public:
    uint64_t Play(const std::shared_ptr<const PcmBuffer>&, bool, float) override { return 0; }
    void SetVolume(uint64_t, float) override {}
    void Stop(uint64_t) override {}
    void SetPaused(bool) override {}
    bool HasOutput() const override { return false; }
};

// Out-of-range volumes are clamped before scaling to the mixer's 0 to 128: 0.5 gives 64, 1.7 gives
// 128.
int MixerVolume(float volume)
{
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// The mixer of SDL2_mixer. Each PCM buffer is converted to the device's format once, while it
/// lives; a voice is a mixer channel plus an id, so a stale id never touches a reused channel.
class MixerDevice final : public AudioDevice {
public:
    MixerDevice()
    {
        Mix_AllocateChannels(kVoices);
        int frequency = 0, channels = 0;
        // The device may have opened with other values than requested, and Convert needs the real
        // ones. This relies on OpenMixer having succeeded.
        Mix_QuerySpec(&frequency, &_format, &channels);
        _frequency = frequency;
        _channels = channels;
    }
    ~MixerDevice() override
    {
        // Channels stop before their chunks are freed, because the mixer reads the samples while
        // they play. The last two calls undo OpenMixer in reverse order.
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : _chunks)
            Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint64_t Play(const std::shared_ptr<const PcmBuffer>& pcm, bool loop, float volume) override
    {
        Mix_Chunk* chunk = pcm ? ChunkFor(pcm) : nullptr;
        if (!chunk)
            return 0;
        // Channel -1 means the first free one; loop count -1 repeats endlessly, 0 plays once. With
        // all 32 busy the result is -1 and the caller gets 0.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kVoices)
            return 0;
        // A channel keeps the volume of its previous voice, so each start sets it anew.
        Mix_Volume(channel, MixerVolume(volume));
        // Overwriting the entry retires the id that held this channel before. Ids start at 1,
        // which leaves 0 to mean no voice.
        _voiceOf[size_t(channel)] = ++_nextVoice;
        return _nextVoice;
    }
    void SetVolume(uint64_t voice, float volume) override
    {
        if (const int channel = ChannelOf(voice); channel >= 0)
            Mix_Volume(channel, MixerVolume(volume));
    }
    void Stop(uint64_t voice) override
    {
        if (const int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            _voiceOf[size_t(channel)] = 0;
        }
    }
    void SetPaused(bool paused) override
    {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    bool HasOutput() const override { return true; }

private:
    // The weak pointer tells when the source buffer is gone without keeping it alive; the chunk
    // holds its own converted copy.
    struct Entry {
        std::weak_ptr<const PcmBuffer> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    int ChannelOf(uint64_t voice) const
    {
        // Unused table entries hold 0, so id 0 would match one of them.
        if (voice == 0)
            return -1;
        // A finished voice's id stays in the table until its channel is reused, hence the
        // Mix_Playing check. A paused channel still counts as playing.
        for (int c = 0; c < kVoices; ++c)
            if (_voiceOf[size_t(c)] == voice)
                return Mix_Playing(c) ? c : -1;
        return -1;
    }
    Mix_Chunk* ChunkFor(const std::shared_ptr<const PcmBuffer>& pcm)
    {
        // Dead entries go before the lookup: the key is an address, and a new buffer may reuse
        // that of a destroyed one and get its sound. Mix_FreeChunk also halts a channel still
        // playing the chunk, so a buffer must stay alive for its voice to be sure of finishing.
        std::erase_if(_chunks, [](auto& item) {
            if (!item.second.pcm.expired())
                return false;
            Mix_FreeChunk(item.second.chunk);
            return true;
        });
        auto it = _chunks.find(pcm.get());
        if (it != _chunks.end())
            return it->second.chunk;
        Mix_Chunk* chunk = Convert(*pcm);
        if (chunk)
            _chunks[pcm.get()] = {pcm, chunk};
        return chunk;
    }
    Mix_Chunk* Convert(const PcmBuffer& pcm) const
    {
        // One second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
        const int bytes = int(pcm.samples.size() * sizeof(int16_t));
        if (bytes == 0 || pcm.channels < 1 || pcm.channels > 2)
            return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate, _format, Uint8(_channels),
                              _frequency) < 0) {
            Log::Warn("audio", "cannot convert a sound: {}", SDL_GetError());
            return nullptr;
        }
        cvt.len = bytes;
        // SDL converts in place and the data may grow on the way, so the buffer gets room for the
        // largest stage: 1000 bytes with a len_mult of 4 take 4000.
        cvt.buf = static_cast<Uint8*>(SDL_malloc(size_t(bytes) * size_t(cvt.len_mult)));
        if (!cvt.buf)
            return nullptr;
        std::memcpy(cvt.buf, pcm.samples.data(), size_t(bytes));
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            SDL_free(cvt.buf);
            return nullptr;
        }
        // The chunk wraps this buffer without copying it, so the buffer is freed here only if
        // wrapping fails. When no conversion was needed, the length is still `bytes`.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, Uint32(cvt.needed ? cvt.len_cvt : bytes));
        if (!chunk) {
            SDL_free(cvt.buf);
            return nullptr;
        }
        chunk->allocated = 1; // Mix_FreeChunk frees the samples too
        return chunk;
    }

    std::unordered_map<const PcmBuffer*, Entry> _chunks;
    uint64_t _voiceOf[kVoices] = {};
    uint64_t _nextVoice = 0;
    int _frequency = 44100;
    Uint16 _format = AUDIO_S16SYS;
    int _channels = 2;
};

bool OpenMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
        return true;
    // Shutting the subsystem down lets the next attempt start it with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open()
{
    if (OpenMixer())
        return std::make_unique<MixerDevice>();
    Log::Warn("audio", "no sound device ({}); sound goes to the dummy driver", SDL_GetError());
    // SDL reads this hint when audio starts, so it must be set before the second OpenMixer.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (OpenMixer())
        return std::make_unique<MixerDevice>();
    Log::Warn("audio", "the dummy sound driver failed too ({}); the game runs silent", SDL_GetError());
    return Silent();
}

std::unique_ptr<AudioDevice> AudioDevice::Silent()
{
    return std::make_unique<SilentDevice>();
}

} // namespace zb
