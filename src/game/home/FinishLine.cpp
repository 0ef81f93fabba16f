/*
 * Shows a coin gain: Ping pulses the object, emits particles, plays a sound and floats a "+N"
 * label upwards. The labels form a pool, from which DoShowNumber takes one and returns it when its
 * time is up, so that several numbers can be in the air at once.
 */
#include "game/home/FinishLine.h"

#include "engine/anim/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/WorldText.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/SFXPlayer.h"
#include "game/common/TextArgs.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"

namespace zb {

void FinishLine::Awake()
{
    ClaimInstance(s_inst, *this);
    _origScale = transform().LocalScale();
    // No more labels can be in use than the pool holds, so this spares later reallocation.
    _inUseCoinNumberTextMesh.reserve(_coinNumberTextMesh.size());
}

void FinishLine::Start()
{
    // All labels start from the first one's position, wherever their last float left them.
    if (!_coinNumberTextMesh.empty() && _coinNumberTextMesh.front())
        _origPosition = _coinNumberTextMesh.front()->transform().Position();
}

void FinishLine::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    CoroutineMgr::StopCoroutine(_coro);
}

void FinishLine::Ping(int64_t totalCoins)
{
    transform().SetLocalScale(_origScale * 1.5f);
    Tween::ScaleLocal(OwnerRef(), _origScale, 0.2f);
    if (_coinParticle)
        _coinParticle->Emit(10);
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("coin", 0, -1);
    _coro = CoroutineMgr::StartCoroutine(DoShowNumber(totalCoins));
}

Routine FinishLine::DoShowNumber(int64_t totalCoins)
{
    // With every label in use the number is left out; the pulse, particles and sound have already
    // played.
    if (_coinNumberTextMesh.empty())
        co_return;
    Ref<WorldText> text = _coinNumberTextMesh.back();
    _coinNumberTextMesh.pop_back();
    _inUseCoinNumberTextMesh.push_back(text);
    if (text) {
        text->SetText(FormatArgs("+{0}", {LongStaticExtensions::ToFormatString(totalCoins)}));
        text->Owner().SetActive(true);
        text->transform().SetPosition(_origPosition);
        Tween::Move(text->OwnerRef(), _origPosition + _coinTextMoveUp, _coinTextMoveUpTime);
    }
    co_yield _coinTextMoveUpTime;
    if (text)
        text->Owner().SetActive(false);
    std::erase(_inUseCoinNumberTextMesh, text);
    _coinNumberTextMesh.push_back(text);
}

} // namespace zb
