/*
 * Drives two music sources: a switch stops the fades still under way and starts two coroutines,
 * one lowering the old source to a stop and one raising the new. Update runs beside them and
 * exchanges the clip of _normalAS while that source is audible, leaving its volume alone.
 */
#include "game/audio/BGMPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/core/SceneInstance.h"
#include "game/data/RemoteDataMgr.h"

namespace zb {

void BGMPlayer::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        L::e("Engine", "duplicatred bgm player", this);
        Destroy(RefOf(*this));
    }
}

void BGMPlayer::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void BGMPlayer::SwitchBattleMusic()
{
    CrossFade(_normalAS, _battleAS);
}

void BGMPlayer::SwitchNormalMusic()
{
    CrossFade(_battleAS, _normalAS);
}

void BGMPlayer::CrossFade(const Ref<AudioSource>& out, const Ref<AudioSource>& in)
{
    // Both old fades stop first; otherwise a quick switch back would leave two routines writing
    // one source's volume each frame.
    CoroutineMgr::StopCoroutine(_fadeOutCo);
    CoroutineMgr::StopCoroutine(_fadeInCo);
    _fadeOutCo = CoroutineMgr::StartCoroutine(FadeOut(out, _fadeOutTime));
    _fadeInCo = CoroutineMgr::StartCoroutine(FadeIn(in, _fadeInTime));
}

Routine BGMPlayer::FadeOut(Ref<AudioSource> source, float time)
{
    if (!source)
        co_return;
    // Fading from the present volume avoids a jump when a half-done fade-in is cut short: from 0.2
    // over 1 s, the volume at t = 0.5 is 0.1.
    const float start = source->volume;
    for (float t = 0; t < time; t += Time::deltaTime()) {
        source->volume = start * (1 - t / time);
        // The source can go away during the wait, so it is tested again before its next use.
        co_yield nullptr;
        if (!source)
            co_return;
    }
    source->Stop();
}

Routine BGMPlayer::FadeIn(Ref<AudioSource> source, float time)
{
    if (!source)
        co_return;
    source->Play();
    for (float t = 0; t < time; t += Time::deltaTime()) {
        source->volume = _fadeInTarget * t / time;
        co_yield nullptr;
        if (!source)
            co_return;
    }
}

void BGMPlayer::Update()
{
    if (!_normalAS || !_normalAS->IsPlaying() || _normalAS->volume <= 0)
        return;
    auto rdm = RemoteDataMgr::_inst();
    if (!rdm || !rdm->_player)
        return;
    const AudioClipPtr& wanted = rdm->_player->InSpeedBoostInEffect() ? _2XSpeedClip : _normalClip;
    if (!wanted || _normalAS->clip == wanted)
        return;
    _normalAS->clip = wanted;
    _normalAS->Play();
}

void BGMPlayer::Mute()
{
    for (const auto& source : {_normalAS, _battleAS})
        if (source)
            source->mute = true;
}

void BGMPlayer::Unmute()
{
    for (const auto& source : {_normalAS, _battleAS})
        if (source)
            source->mute = false;
}

} // namespace zb
