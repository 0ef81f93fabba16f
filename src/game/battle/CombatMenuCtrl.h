#pragma once
/// The opponent list: a scroll view of opponent slots made from a template. The game picks opponents
/// on the server and shows none here; what the list holds is freed when it is switched off.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/routines/Routine.h"

namespace zb {

struct PlayerModel;
class Text;

/// One entry of the opponent list: the opponent's name for its player record.
class OpponentSlotCtrl : public Component {
public:
    Ref<Text> _opponentName;
    std::shared_ptr<PlayerModel> _opponentModel;

    void SetPlayerModel(std::shared_ptr<PlayerModel> model);
};

class CombatMenuCtrl : public Component {
public:
    Ref<SceneObject> _scrollViewContent;
    Ref<SceneObject> _dataTemplate;
    std::vector<Ref<OpponentSlotCtrl>> _slots;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Opening the list fetches nothing: the entries come from nobody, so it ends at once.
    Routine DoOpen();
};

/// Marks the battle track of a scene; it has no behaviour of its own.
class CombatTrackCtrl : public Component {};

} // namespace zb
