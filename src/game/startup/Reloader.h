#pragma once
/// Reloader: loads the scene `_sceneIndex` once its own scene has started, after one second when
/// `_wait` is set and after one frame otherwise. Loads are applied at the end of a frame either way,
/// so `_useAsync` changes only when the load is requested, not how.
#include "engine/scene/Component.h"
#include "framework/routines/Routine.h"

namespace zb {

class Reloader : public Component {
public:
    bool _useAsync = false;
    int _sceneIndex = 0;
    bool _wait = false;

protected:
    void Start() override;

private:
    Routine DoLoad();
};

} // namespace zb
