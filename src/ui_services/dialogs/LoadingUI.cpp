/*
 * Shows one loading overlay for several overlapping users by counting them: the first Show
 * activates the canvas and the Hide that brings the count back to zero deactivates it. Each Show
 * therefore needs its own Hide, which WithLoadingOverlay supplies through a coroutine cleanup.
 */
#include "ui_services/dialogs/LoadingUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"

namespace zb {

LoadingUI* LoadingUI::Checked()
{
    if (!s_inst) {
        L::e("UI", "Loading UI singleton is missing");
        return nullptr;
    }
    if (!s_inst->_canvasGO) {
        L::e("UI", "Loading UI canvas is missing");
        return nullptr;
    }
    return s_inst;
}

void LoadingUI::ShowLoadingUI(const std::string& text)
{
    LoadingUI* overlay = Checked();
    if (!overlay)
        return;
    if (overlay->_refCount == 0)
        overlay->_canvasGO->SetActive(true);
    // The latest text wins and is not restored: after Show("A"), Show("B") and one Hide, the
    // overlay still reads "B" with a count of 1.
    if (overlay->_textUI) {
        overlay->_textUI->Owner().SetActive(!text.empty());
        overlay->_textUI->SetText(text);
    }
    ++overlay->_refCount;
}

void LoadingUI::HideLoadingUI()
{
    LoadingUI* overlay = Checked();
    if (!overlay)
        return;
    --overlay->_refCount;
    if (overlay->_refCount == 0)
        overlay->_canvasGO->SetActive(false);
    // A Hide at count 0 gives -1. Resetting it to 0 lets the next Show see zero and activate the
    // canvas.
    if (overlay->_refCount < 0) {
        L::e("UI", "RefCount mismatch Hide is called too many times");
        overlay->_refCount = 0;
    }
}

bool LoadingUI::IsShowing()
{
    return RefCount() != 0;
}

int LoadingUI::RefCount()
{
    return s_inst ? s_inst->_refCount : 0;
}

void LoadingUI::Awake()
{
    if (s_inst) {
        L::e("UI", "Duplicated instance of Loading UI", this);
        Destroy(OwnerRef());
        return;
    }
    s_inst = this;
}

void LoadingUI::OnDestroy()
{
    if (s_inst == this)
        s_inst = nullptr;
}

Routine WithLoadingOverlay(CoroutineHandle handle, std::string text)
{
    LoadingUI::ShowLoadingUI(text);
    // The overlay that was shown is let go even when this routine is stopped or the scene reloads.
    Ref<LoadingUI> shownOn = LoadingUI::Inst() ? RefOf(*LoadingUI::Inst()) : Ref<LoadingUI>();
    CoroutineMgr::RegisterCleanup(Cleanup([shownOn] {
        // After a reload the new instance has not counted this Show, so hiding it would take away
        // someone else's count.
        if (shownOn && LoadingUI::Inst() == shownOn.Get())
            LoadingUI::HideLoadingUI();
    }));
    co_yield handle;
}

} // namespace zb
