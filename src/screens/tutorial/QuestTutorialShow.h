#pragma once
/// QuestTutorialShow: the panel that tells a player how battles open: "reach level N". Activating
/// its object fills the text with the battle-unlock level; Hide flies it into the quest button.
#include <string>

#include "engine/scene/Component.h"
#include "framework/routines/Routine.h"

namespace zb {

class SceneObject;
class Text;

class QuestTutorialShow : public Component {
public:
    Ref<SceneObject> _obj;         ///< the panel that flies away
    Ref<SceneObject> _questHudObj; ///< the quest button, the flight's target
    float _hideAnimTime = 0.3f;
    /// Its text is a localisation key whose text has one placeholder, {0}, for the level.
    Ref<Text> _tutorialText;

    void Hide();

protected:
    void Start() override;

private:
    Routine DoHide();
    std::string _key; ///< the text's key, kept so that a second showing formats it again
};

} // namespace zb
