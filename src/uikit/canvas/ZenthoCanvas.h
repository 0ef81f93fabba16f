#pragma once
/// ZenthoCanvas: the root of a tree of world-space UI elements. It hands its sorting layer and base
/// order to the elements' renderers below it (each adds its own offset when it sets up its renderer)
/// and, in camera mode, makes the tree follow the main camera with exponential smoothing: the offset,
/// up and forward that its rect had when it woke are read as if they were given in the camera's
/// space. The mode is read at start. Main thread only.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/update/Updatable.h"

namespace zb {

class Transform;
class WorldRect;
class ZenthoImage;
class ZenthoText;
class ZenthoGraph;

class ZenthoCanvas : public Component, public IUpdatable {
public:
    enum class Mode { WorldSpace = 0, CameraSpace = 1 };

    Mode _mode = Mode::WorldSpace;
    /// Fraction of the remaining distance (and turn) left after one second of following.
    float _cameraModeSmoothing = 0.25f;
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    std::vector<Ref<ZenthoImage>> _images;
    std::vector<Ref<ZenthoText>> _texts;
    std::vector<Ref<ZenthoGraph>> _graphs;

    int SortingLayer() const { return _sortingLayer; }
    void SortingLayer(int layer) { _sortingLayer = layer; }
    int SortingOrder() const { return _sortingOrder; }
    void SortingOrder(int order) { _sortingOrder = order; }

    /// Fills the three lists from this object and all active objects below it.
    void UpdateComponentList();
    float CustomUpdate() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePosition(float smoothing);

    Ref<WorldRect> _root;
    Vec3 _cameraOffset{0};
    Vec3 _up{0};
    Vec3 _forward{0};
    Ref<SceneObject> _cameraTransform;
    bool _registered = false;
};

/// How an element takes its canvas's sorting (the rule every element follows): the nearest canvas
/// on `from` or above it, or null.
Ref<ZenthoCanvas> FindCanvas(SceneObject& from);

} // namespace zb
