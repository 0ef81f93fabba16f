#pragma once
/// SFXPlayer: plays the game's short named effects on a small pool of sources. An effect that
/// finds every source busy, or an unknown name, plays nothing. One per scene; a later one takes over.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "framework/routines/Routine.h"

namespace zb {

class AudioSource;

class SFXPlayer : public Component {
public:
    struct SFX {
        std::string _name;
        AudioClipPtr _clip;
        float _volume = 1;
    };

    std::vector<Ref<AudioSource>> _audioSources;
    std::vector<SFX> _sfxList;
    std::map<std::string, SFX, std::less<>> _cache;

    static Ref<SFXPlayer> _inst() { return s_inst; }

    /// Plays `sfxName` after `delay` seconds; volume -1 uses the entry's own.
    void PlaySFX(std::string sfxName, float delay = 0, float volume = -1);
    void Mute();
    void Unmute();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoPlaySFX(std::string sfxName, float delay, float volume);
    void Play(const std::string& sfxName, float volume);
    const SFX* Find(const std::string& sfxName);

    static inline Ref<SFXPlayer> s_inst;
};

} // namespace zb
