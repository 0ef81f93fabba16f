/*
 * Shows a chest dialog and returns the pressed button as the routine's result. _isReady admits one
 * showing at a time: Show clears it, and the cleanup registered in DoShow sets it again. Press
 * only records the choice, which the waiting routine picks up.
 */
#include "screens/rewards/MysteryBoxUI.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "platform/Log.h"

namespace zb {
namespace {} // namespace

void MysteryBoxUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("rewards", "dup instance");
        Destroy(OwnerRef());
        // Leaves a duplicate without the ready flag.
        return;
    }
    _isReady = true;
}

void MysteryBoxUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

CoroutineHandle MysteryBoxUI::Show(bool open, const std::string& title, const std::string& description)
{
    // An empty handle tells the caller that nothing was shown, because there is no instance or
    // another showing is running.
    if (!s_inst || !s_inst->_isReady)
        return {};
    s_inst->_isReady = false;
    return CoroutineMgr::StartCoroutine(s_inst->DoShow(open, title, description));
}

Routine MysteryBoxUI::DoShow(bool open, std::string title, std::string description)
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_isReady = true;
    }));
    SetText(_openDescriptionTxt, description);
    SetText(_closedDescriptionTxt, description);
    SetText(_titleTxt, title);
    SetActive(_battleButtonGO, open);
    SetActive(_openChest, open);
    SetActive(_closedChest, !open);
    SetActive(_canvasGO, true);
    // Cleared before the wait, or the click of an earlier showing would end this one at once.
    _isClicked = false;
    co_yield WaitUntil([this] { return _isClicked; });
    CoroutineMgr::SetReturnValue(_pressedButton);
    SetActive(_canvasGO, false);
}

void MysteryBoxUI::Press(PressedButton button)
{
    _pressedButton = button;
    _isClicked = true;
}

} // namespace zb
