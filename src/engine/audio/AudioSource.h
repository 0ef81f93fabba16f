#pragma once
/// AudioSource: plays clips from a scene object.
///
/// Contract: Play starts `clip` from its beginning (again, if it was playing). The source keeps its
/// own time by the frame's unscaled time, so IsPlaying turns false when a clip that does not loop
/// has run out, with or without a sound device; it stands still while the game is paused.
/// PlayOneShot plays a clip over whatever plays, once. Volume, mute and the group's global mute
/// take effect within the frame; a disabled or destroyed source stops.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace zb {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    AudioGroup group = AudioGroup::Effects;

    void Play();
    void Stop();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
    bool IsPlaying() const;
    /// Seconds into the clip started by Play.
    float Time() const;

    /// Moves the source's time on by `seconds` and updates its volume; Update calls it.
    void Advance(float seconds);

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioClipPtr clip;
        float scale = 1;
        float position = 0;
        bool loop = false;
        uint64_t device = 0;
    };

    Voice StartVoice(AudioClipPtr clip, float scale, bool loop) const;
    float Effective(const Voice& voice) const;
    static void Release(const Voice& voice);

    std::vector<Voice> _voices; ///< the first is the main voice when _hasMain
    bool _hasMain = false;
};

} // namespace zb
