#pragma once
/// Runner views for screens: a level's model placed under an anchor (NomletUI), or one of a set of
/// prepared 2D pictures (NomletUI2D). Shown models do not move or react as runners.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class NomletUI : public Component {
public:
    std::vector<Ref<SceneObject>> _anchars; ///< anchor of level i + 1 at index i
    bool _disableColliders = true;
    Ref<SceneObject> _nomlet;

    void SpawnNomlet(int level, const std::string& animName);
    void DestroyNomlet();
    void MakeItCry();
    void MakeItGray();
};

class NomletUI2D : public Component {
public:
    std::vector<Ref<SceneObject>> _imgObjs; ///< picture of level i + 1 at index i
    int _level = -1;

    /// Shows the picture of `level`; a level without a picture shows nothing.
    void SpawnNomlet(int level);
    void DestroyNomlet();
    /// The pictures become the children in order, each switched off.
    void SetupRefs();

protected:
    void Awake() override;
};

} // namespace zb
