/*
 * Tracks the sounds of one source as voices, each with its own clock, and mirrors them to the
 * audio device. When _hasMain is set, the voice from Play is at index 0 and one-shots follow it;
 * code that inserts or erases must keep that order.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace zb {

AudioSource::Voice AudioSource::StartVoice(AudioClipPtr c, float scale, bool looping) const
{
    Voice voice{std::move(c), scale, 0, looping, 0};
    // Without a system the voice is still kept and timed, so IsPlaying and Time work without
    // sound.
    if (AudioSystem* system = AudioSystem::Current())
        voice.device = system->Device().Play(voice.clip->Pcm(), looping, Effective(voice));
    return voice;
}

float AudioSource::Effective(const Voice& voice) const
{
    if (mute || AudioSystem::IsMuted(group))
        return 0;
    return std::clamp(volume * voice.scale, 0.0f, 1.0f);
}

void AudioSource::Release(const Voice& voice)
{
    if (AudioSystem* system = AudioSystem::Current())
        system->Device().Stop(voice.device);
}

void AudioSource::Play()
{
    // Only the main voice is replaced; one-shots play on. With no clip set, Play just ends the
    // main voice.
    if (_hasMain) {
        Release(_voices.front());
        _voices.erase(_voices.begin());
        _hasMain = false;
    }
    if (!clip)
        return;
    _voices.insert(_voices.begin(), StartVoice(clip, 1, loop));
    _hasMain = true;
}

void AudioSource::Stop()
{
    for (const Voice& v : _voices)
        Release(v);
    _voices.clear();
    _hasMain = false;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale)
{
    if (oneShot)
        _voices.push_back(StartVoice(std::move(oneShot), volumeScale, false));
}

bool AudioSource::IsPlaying() const
{
    return !_voices.empty();
}

float AudioSource::Time() const
{
    return _hasMain ? _voices.front().position : 0.0f;
}

void AudioSource::Advance(float seconds)
{
    AudioSystem* system = AudioSystem::Current();
    for (size_t i = 0; i < _voices.size();) {
        Voice& v = _voices[i];
        const float length = v.clip->Length();
        v.position += seconds;
        // A 2 s loop at 2.2 s wraps to 0.2; the length test avoids fmod by zero.
        if (v.loop && length > 0)
            v.position = std::fmod(v.position, length);
        if (!v.loop && v.position >= length) {
            Release(v);
            _hasMain = _hasMain && i != 0;
            _voices.erase(_voices.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Sent every frame so that changes to volume, mute or the group reach voices already
        // playing.
        if (system)
            system->Device().SetVolume(v.device, Effective(v));
        ++i;
    }
}

void AudioSource::Update()
{
    Advance(zb::Time::unscaledDeltaTime());
}

void AudioSource::OnDisable()
{
    Stop();
}

} // namespace zb
