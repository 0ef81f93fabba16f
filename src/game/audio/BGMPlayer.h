#pragma once
/// BGMPlayer: the background music on two sources, the home tune and the battle tune. It
/// cross-fades between them when a battle begins or ends, and while a speed boost is on it swaps
/// the home tune for a faster version (each swap restarts the tune). One per scene.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class AudioSource;

class BGMPlayer : public Component {
public:
    Ref<AudioSource> _normalAS;
    Ref<AudioSource> _battleAS;
    AudioClipPtr _normalClip;
    AudioClipPtr _2XSpeedClip;
    float _fadeOutTime = 1;
    float _fadeInTime = 1;
    float _fadeInTarget = 0.3f;
    CoroutineHandle _fadeOutCo, _fadeInCo;

    static Ref<BGMPlayer> _inst() { return s_inst; }

    void SwitchBattleMusic();
    void SwitchNormalMusic();
    void Mute();
    void Unmute();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CrossFade(const Ref<AudioSource>& out, const Ref<AudioSource>& in);
    Routine FadeOut(Ref<AudioSource> source, float time);
    Routine FadeIn(Ref<AudioSource> source, float time);

    static inline Ref<BGMPlayer> s_inst;
};

} // namespace zb
