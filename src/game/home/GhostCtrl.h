#pragma once
/// GhostCtrl: the marker that stands on a home while its runner is out on the track and shows the
/// runner's level: child i of `_rt` is the ghost of level i + 1; level 0 shows none.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class GhostCtrl : public Component {
public:
    Ref<SceneObject> _rt; ///< its children are the ghosts; the marker's only child when unset
    std::vector<Ref<SceneObject>> _ghosts;

    /// Shows the ghost of `level` and hides the others; 0 hides all. An unknown level is logged
    /// and hides all.
    void SetLevel(int level);
    /// Fills `_ghosts` with the children of `_rt` in order.
    void Setup();

protected:
    void Awake() override;
};

} // namespace zb
