#pragma once
/// Canvas: the root of a screen UI. The widgets below its object are laid out in canvas points on a
/// reference layout (720 x 1280 by default) that is scaled to the screen so that it fits: the scale
/// matches the screen's width or its height, whichever is tighter, and the canvas gains extra room
/// along the other axis. Canvases draw over the 3D scene, lowest sort order first.
///
/// Contract: Refresh lays the canvas out and rebuilds its draw list only when something below it
/// changed (a widget's property, colour or text, a transform, an object switched on or off, the order
/// of siblings, the screen size). An unchanged canvas walks its widgets, compares their versions, and
/// allocates nothing. The event system and the renderer call Refresh each frame; tests may call it.
/// A canvas below another canvas is laid out and drawn by itself, with its own sort order.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiComponent.h"

namespace zb {

class SceneObject;

enum class CanvasScaleMode {
    Fit,         ///< match width or height so that the whole reference layout fits
    MatchWidth,  ///< the reference width fills the screen's width
    MatchHeight, ///< the reference height fills the screen's height
};

class Canvas : public UiComponent {
public:
    Canvas() : UiComponent(Kind::Canvas) {}
    static constexpr Vec2 kReferenceSize{720, 1280};

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode);
    Vec2 ReferenceSize() const { return _referenceSize; }
    void SetReferenceSize(Vec2 size);

    /// Screen points per canvas point for the current screen.
    float ScaleFactor() const;
    /// The canvas's size in canvas points (the reference size, grown along one axis to the screen's shape).
    Vec2 Size() const;

    /// Lays out and rebuilds the draw list when something changed.
    void Refresh();
    /// Forces the next Refresh to rebuild.
    void MarkDirty() { _signature = 0; }
    /// The draw list in screen points, as of the last Refresh.
    const UiDrawList& DrawList() const { return _drawList; }
    /// How many times the draw list was rebuilt (for tests and benchmarks).
    uint64_t RebuildCount() const { return _rebuilds; }

    /// The topmost graphic at `screenPoint` that takes pointer events, or null; respects clipping.
    /// Uses the layout of the last Refresh.
    Graphic* HitTest(Vec2 screenPoint) const;

    /// Every active canvas, lowest sort order first (in order of enabling among equal orders).
    static std::span<Canvas* const> ActiveCanvases();

public:
    ~Canvas() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct HitTarget {
        Ref<Graphic> graphic;
        Affine2 screenToLocal;
        Rect localRect;
        Rect clip;
        bool clipped;
    };
    struct Clip {
        Rect rect;
        bool active = false;
    };

    uint64_t Signature() const;
    void Rebuild();
    void VisitChildren(SceneObject& parent, const Rect& rect, const Affine2& toScreen, Clip clip);
    void Paint(SceneObject& object, const Rect& rect, const Affine2& toScreen, Clip clip);
    static void SortActive();

    UiDrawList _drawList;
    std::vector<HitTarget> _targets;
    Vec2 _referenceSize = kReferenceSize;
    CanvasScaleMode _scaleMode = CanvasScaleMode::Fit;
    int _sortOrder = 0;
    uint64_t _signature = 0;
    uint64_t _rebuilds = 0;
    uint64_t _enableSequence = 0;
};

} // namespace zb
