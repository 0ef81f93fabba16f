#pragma once
/// MysteryBoxUI: the quest chest, closed or open, with an OK button and, when open, a battle
/// button. One request shows at a time: a show call while one is up returns a null handle. The
/// handle's result is the PressedButton. Scene singleton, main thread.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class MysteryBoxUI : public Component {
public:
    enum class PressedButton { Button1 = 0, Button2 = 1, Close = 2 };

    Ref<SceneObject> _canvasGO;
    Ref<Text> _titleTxt, _openDescriptionTxt, _closedDescriptionTxt;
    Ref<SceneObject> _okButtonGO, _battleButtonGO, _openChest, _closedChest;

    static CoroutineHandle Show(bool open, const std::string& title, const std::string& description);
    static bool IsReady() { return s_inst && s_inst->_isReady; }
    static Ref<MysteryBoxUI> Inst() { return s_inst; }

    void OnOkClick() { Press(PressedButton::Button1); }
    void OnBattleClick() { Press(PressedButton::Button2); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoShow(bool open, std::string title, std::string description);
    void Press(PressedButton button);

    static inline Ref<MysteryBoxUI> s_inst;
    bool _isReady = true;
    bool _isClicked = false;
    PressedButton _pressedButton = PressedButton::Close;
};

} // namespace zb
