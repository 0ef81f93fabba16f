/*
 * Plays the coin flight. Show puts the object at its start, tweens it to the target and starts
 * DoHide, which waits out the flight, then stops the particles, pulses the coin icon and plays the
 * sound.
 */
#include "game/home/CoinSplash.h"

#include "engine/anim/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/SFXPlayer.h"

namespace zb {

void CoinSplash::Start()
{
    // Saved once, so that each pulse ends at this size even if the last one was still running.
    if (_coinObj)
        _coinObjOriginalScale = _coinObj->transform().LocalScale();
}

void CoinSplash::OnDisable()
{
    if (_particleSystem) {
        _particleSystem->Stop();
        _particleSystem->Clear();
    }
}

CoroutineHandle CoinSplash::Show()
{
    if (_treasureChestObj) {
        _treasureChestObj->transform().SetLocalScale(Vec3(1.02f));
        Tween::ScaleLocal(_treasureChestObj, Vec3(1), 0.7f);
    }
    Owner().SetActive(true);
    transform().SetLocalPosition(_startPos);
    Tween::Move(OwnerRef(), _targetPos, _time);
    if (_particleSystem)
        _particleSystem->Play();
    return CoroutineMgr::StartCoroutine(DoHide());
}

Routine CoinSplash::DoHide()
{
    // The cleanup holds its own Ref, so it does not reach through this component.
    Ref<ParticleSystem> particles = _particleSystem;
    CoroutineMgr::RegisterCleanup(Cleanup([particles] {
        if (particles)
            particles->Stop();
    }));
    // The extra 0.1 s lets the tween finish first: 0.9 s at the default time.
    co_yield _time + 0.1f;
    if (_particleSystem)
        _particleSystem->Stop();
    if (_coinObj) {
        _coinObj->transform().SetLocalScale(_coinObjOriginalScale * 1.3f);
        Tween::ScaleLocal(_coinObj, _coinObjOriginalScale, 0.3f);
    }
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("coin", 0, -1);
}

} // namespace zb
