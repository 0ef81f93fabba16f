#pragma once
/// BannerCtrl: the race banner of the battle HUD, with its drift and bump captions. A caption shows
/// for one second; the hide of an earlier caption also hides a later one shown within that second.
#include "engine/scene/Component.h"
#include "framework/routines/Routine.h"

namespace zb {

class SceneObject;

class BannerCtrl : public Component {
public:
    static constexpr float kShowSeconds = 1;

    Ref<SceneObject> _rootObj;
    Ref<SceneObject> _driftObj;
    Ref<SceneObject> _bumpObj;

    void ShowDrifting();
    void ShowBumping();
    void Hide();

protected:
    void Awake() override;

private:
    Routine DoShow(bool drift);
};

} // namespace zb
