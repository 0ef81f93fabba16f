#pragma once
/// The battle roster: the player's runners in slots, highest level first. The runners of the first
/// three slots race; dragging one slot's runner onto another slot exchanges the two, empty slots
/// included. The panel slides up to show two extra rows of slots and back down.
///
/// Initialize sorts the game data manager's own runner list, so every reader of that list sees the
/// new order. GetCombatRoster hands out copies: the racers built from them leave the home runners'
/// models alone.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/data/RunnerModel.h"

namespace zb {

class Button;
class NomletUI;
class RectTransform;
class RemoteDataMgr;
class SceneObject;
class SelectRoster;

class RosterSelector : public Component, public DragHandler {
public:
    Ref<NomletUI> _nomletUI;
    /// The slot's picture on screen when the view is drawn elsewhere: the drag moves the picture
    /// with the pointer, and an exchange swaps pictures along with the views.
    Ref<RectTransform> _picture;
    RunnerModelPtr _model;
    Ref<SelectRoster> _rosterCtrl;
    Vec3 screenPoint{0};
    Vec3 _dragDelta{0};
    bool _didDrag = false;
    Vec3 _orig{0};

    void AssignRunner(RunnerModelPtr model);
    void SetRunner(int level);
    void CleanUp();

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Awake() override;

private:
    void ExchangeWith(RosterSelector& target);
    /// What a drag moves: the picture, or else the view.
    Ref<SceneObject> Dragged() const;
};

class SelectRoster : public Component {
public:
    static constexpr int kRacers = 3;

    std::vector<Ref<RosterSelector>> _slots;
    Ref<RemoteDataMgr> _runners; ///< whose runner list the panel shows and sorts
    Ref<RectTransform> _auxRow1, _auxRow2;
    Ref<SceneObject> _toggleButton; ///< the arrow, turned over while the panel is down
    Vec3 _showLoc{0}, _hideLoc{0};
    Ref<Button> _toggleButtonBtn;
    Ref<SceneObject> _toggleFrame;
    bool _canEditRoster = false;
    bool _show = false;

    bool IsShowing() const { return _show; }
    void Initialize();
    void CleanUp();
    void DisableRosterSelection() { _canEditRoster = false; }
    void ToggleShow(bool now);
    /// Copies of the runners of the first three slots that hold one.
    std::vector<RunnerModelPtr> GetCombatRoster() const;
    std::vector<Vec3> GetStartPositions() const;

protected:
    void Awake() override;

private:
    size_t RunnerCount() const;
};

} // namespace zb
