/*
 * Shows one of two captions under a shared root and hides all three objects after a wait; each
 * request runs its own coroutine, and a newer one does not cancel an older.
 */
#include "game/battle/BannerCtrl.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"

namespace zb {

void BannerCtrl::Awake()
{
    Hide();
}

void BannerCtrl::ShowDrifting()
{
    CoroutineMgr::StartCoroutine(DoShow(true));
}

void BannerCtrl::ShowBumping()
{
    CoroutineMgr::StartCoroutine(DoShow(false));
}

Routine BannerCtrl::DoShow(bool drift)
{
    // The other caption goes off first, so the two never show together.
    SetActive(drift ? _bumpObj : _driftObj, false);
    SetActive(drift ? _driftObj : _bumpObj, true);
    SetActive(_rootObj, true);
    co_yield kShowSeconds;
    Hide();
}

void BannerCtrl::Hide()
{
    SetActive(_bumpObj, false);
    SetActive(_driftObj, false);
    SetActive(_rootObj, false);
}

} // namespace zb
