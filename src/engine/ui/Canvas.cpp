/*
 * Turns the scene objects below a canvas into a flat draw list and a matching list of pointer
 * targets, but only when a hash of the tree differs from the one stored after the last build.
 * Refresh compares the hashes, Rebuild clears both lists and walks the tree parent first, and
 * HitTest reads the targets backwards, so what was painted last is hit first. Enabled canvases
 * share one sorted list, which is kept in step with the layer registry. Layout works in canvas
 * points, and one scale at the root takes them to screen points.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/UiLayerRegistry.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FindLive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace zb {

namespace {

// Plain pointers that own nothing, so a canvas must leave the list before it dies; OnDisable and
// the destructor both remove it.
std::vector<Canvas*> s_active;
uint64_t s_enableCounter = 0;

uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

/// Mixes the versions of the object's UI components into `h`; false when the object holds a canvas
/// of its own, which the canvas above leaves alone.
bool ObjectSignature(const SceneObject& object, uint64_t& h, bool isRoot)
{
    for (const auto& c : object.Components()) {
        const auto* ui = dynamic_cast<const UiComponent*>(c.get());
        if (!ui || c->IsDestroyPending())
            continue;
        if (ui->UiKind() == UiComponent::Kind::Canvas && !isRoot)
            return false;
        // Doubling the version frees the lowest bit for the enabled flag: version 5 gives 11 when
        // enabled and 10 when disabled, so a toggle shows even if the version stays the same.
        h = Mix(h, ui->Version() * 2 + (ui->Enabled() ? 1 : 0));
    }
    return true;
}

uint64_t TreeSignature(const SceneObject& parent, uint64_t h)
{
    for (const auto& child : parent.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyPending())
            continue;
        uint64_t mixed = Mix(Mix(h, child->InstanceId()), child->transform().Version());
        // A child with its own canvas leaves h untouched, so changes below that canvas do not
        // rebuild this one.
        if (ObjectSignature(*child, mixed, false))
            h = TreeSignature(*child, mixed);
    }
    // Marks the end of a child list; without it, B as a child of A could hash like B as the
    // sibling after A.
    return Mix(h, 0x5eed);
}

} // namespace

void Canvas::SetSortOrder(int order)
{
    _sortOrder = order;
    SortActive();
    if (UiLayerRegistry::Contains(&_drawList))
        UiLayerRegistry::Register(&_drawList, _sortOrder);
}

void Canvas::SetScaleMode(CanvasScaleMode mode)
{
    _scaleMode = mode;
    MarkDirty();
}

void Canvas::SetReferenceSize(Vec2 size)
{
    _referenceSize = size;
    MarkDirty();
}

float Canvas::ScaleFactor() const
{
    const Vec2 screen = Screen::Size();
    const float byWidth = screen.x / _referenceSize.x, byHeight = screen.y / _referenceSize.y;
    switch (_scaleMode) {
    case CanvasScaleMode::MatchWidth:
        return byWidth;
    case CanvasScaleMode::MatchHeight:
        return byHeight;
    case CanvasScaleMode::Fit:
        break;
    }
    // On a 1080 x 2400 screen the default reference gives 1.5 by width and 1.875 by height; Fit
    // takes 1.5, and Size becomes 720 x 1600. The floor keeps divisions by the scale finite when
    // the screen has no size.
    return std::max(1e-6f, std::min(byWidth, byHeight));
}

Vec2 Canvas::Size() const
{
    return Screen::Size() / ScaleFactor();
}

void Canvas::Refresh()
{
    uint64_t signature = Signature();
    if (signature == _signature)
        return;
    Rebuild();
    // Layout groups may have moved their children while rebuilding; what they set is part of this build.
    _signature = Signature();
}

uint64_t Canvas::Signature() const
{
    const Vec2 screen = Screen::Size();
    uint64_t h = Mix(uint64_t(screen.x * 64), uint64_t(screen.y * 64));
    h = Mix(h, uint64_t(Screen::PixelScale() * 64));
    // The root holds this canvas itself, so isRoot must be true or the walk over its components
    // would stop there.
    ObjectSignature(Owner(), h, true);
    return TreeSignature(Owner(), h) | 1; // never 0, which means "dirty"
}

void Canvas::Rebuild()
{
    ++_rebuilds;
    _drawList.Clear();
    _targets.clear();
    const float scale = ScaleFactor();
    const Rect rect{0, 0, Screen::Width() / scale, Screen::Height() / scale};
    const Affine2 toScreen = Affine2::Scale(scale);
    if (auto* rt = FindLive<RectTransform>(Owner()))
        rt->SetLayoutResult(rect, toScreen);
    Paint(Owner(), rect, toScreen, {});
    VisitChildren(Owner(), rect, toScreen, {});
}

void Canvas::VisitChildren(SceneObject& parent, const Rect& parentRect, const Affine2& parentToScreen, Clip clip)
{
    if (auto* group = FindLive<LayoutGroup>(parent); group && group->Enabled())
        group->Arrange(parent, parentRect);
    for (const auto& child : parent.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyPending() || FindLive<Canvas>(*child))
            continue;
        // An object without a RectTransform hands its parent's rect and mapping on to its own
        // children.
        Rect rect = parentRect;
        Affine2 toScreen = parentToScreen;
        Clip childClip = clip;
        if (auto* rt = FindLive<RectTransform>(*child)) {
            if (auto* group = FindLive<LayoutGroup>(*child); group && group->Enabled())
                group->FitSelf(*child);
            rt->Layout(parentRect, parentToScreen);
            rect = rt->LocalRect();
            toScreen = rt->LocalToScreen();
            if (rt->ClipsChildren()) {
                const Rect bounds = toScreen.Bounds(rect);
                // Clips are kept in screen points, so clips of parents with different transforms
                // can be intersected.
                childClip = {clip.active ? clip.rect.Intersect(bounds) : bounds, true};
            }
        }
        // The object is painted under its parent's clip; its own clip holds for its children only.
        Paint(*child, rect, toScreen, clip);
        // An empty clip must stop here, because below a Rect{} tells the draw list that no clip is
        // active.
        if (childClip.active && (childClip.rect.w <= 0 || childClip.rect.h <= 0))
            continue; // clipped away entirely
        _drawList.SetClip(childClip.active ? childClip.rect : Rect{});
        VisitChildren(*child, rect, toScreen, childClip);
        _drawList.SetClip(clip.active ? clip.rect : Rect{});
    }
}

void Canvas::Paint(SceneObject& object, const Rect& rect, const Affine2& toScreen, Clip clip)
{
    const float pixelScale = ScaleFactor() * Screen::PixelScale();
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->Enabled() || c->IsDestroyPending())
            continue;
        UiPainter painter(_drawList, toScreen, rect, pixelScale);
        graphic->Populate(painter);
        if (graphic->RaycastTarget())
            _targets.push_back({RefOf(*graphic), toScreen.Inverse(), rect, clip.rect, clip.active});
    }
}

Graphic* Canvas::HitTest(Vec2 point) const
{
    for (auto it = _targets.rbegin(); it != _targets.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(point))
            continue;
        if (!it->localRect.Contains(it->screenToLocal.Apply(point)))
            continue;
        Graphic* graphic = it->graphic.Get();
        // The targets date from the last build, so a graphic may have been destroyed, disabled or
        // closed to the pointer since then.
        if (!graphic || !graphic->RaycastTarget() || !graphic->IsActiveAndEnabled())
            continue;
        return graphic;
    }
    return nullptr;
}

void Canvas::OnEnable()
{
    // Among equal sort orders the canvas enabled last lies on top, so switching one off and on
    // again raises it.
    _enableSequence = ++s_enableCounter;
    s_active.push_back(this);
    SortActive();
    MarkDirty();
    UiLayerRegistry::Register(&_drawList, _sortOrder);
}

void Canvas::OnDisable()
{
    std::erase(s_active, this);
    UiLayerRegistry::Unregister(&_drawList);
}

Canvas::~Canvas()
{
    std::erase(s_active, this);
    UiLayerRegistry::Unregister(&_drawList);
}

void Canvas::SortActive()
{
    std::sort(s_active.begin(), s_active.end(), [](const Canvas* a, const Canvas* b) {
        return a->_sortOrder != b->_sortOrder ? a->_sortOrder < b->_sortOrder : a->_enableSequence < b->_enableSequence;
    });
}

std::span<Canvas* const> Canvas::ActiveCanvases()
{
    // The span looks straight into the shared list and holds only until a canvas is enabled,
    // disabled or sorted anew.
    return s_active;
}

} // namespace zb
