/*
 * Turns size changes into a uniform local scale. Start, OnEnable and LateUpdate go through
 * RequestScaleUpdate, which starts a DoScale routine. That routine waits a frame and then tests
 * the rects and the active state again, since they may have changed during the wait. LateUpdate
 * watches only the widget's own size, so a change of the parent's alone starts no update.
 */
#include "ui_services/layout/ImageScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/routines/CoroutineMgr.h"

namespace zb {
namespace {

Vec2 SizeOf(const RectTransform& rect)
{
    return {rect.LocalRect().w, rect.LocalRect().h};
}

} // namespace

void ImageScaler::Awake()
{
    _root = GetComponent<RectTransform>();
    if (SceneObject* parent = Owner().ParentObject())
        _parent = parent->GetComponent<RectTransform>();
}

void ImageScaler::Start()
{
    RequestScaleUpdate();
    _started = true;
}

void ImageScaler::OnEnable()
{
    if (_started)
        RequestScaleUpdate();
}

void ImageScaler::LateUpdate()
{
    if (!_started || !_root)
        return;
    const Vec2 size = SizeOf(*_root);
    if (size == _seenSize)
        return;
    _seenSize = size;
    RequestScaleUpdate();
}

void ImageScaler::RequestScaleUpdate()
{
    if (_root && _parent && Owner().ActiveInHierarchy())
        CoroutineMgr::StartCoroutine(DoScale(), 0);
}

Routine ImageScaler::DoScale()
{
    co_yield nullptr;
    if (!_root || !_parent || !Owner().ActiveInHierarchy())
        co_return;
    const Vec2 parent = SizeOf(*_parent);
    const Vec2 own = SizeOf(*_root);
    const float byWidth = parent.x / own.x;
    const float byHeight = parent.y / own.y;
    float scale = 0;
    // For example, a parent of 200 x 100 and a widget of 50 x 50 give 4 by width and 2 by height;
    // Fill takes 4, so both sides are covered.
    switch (_match) {
    case Match::ParentWidth:
        scale = byWidth;
        break;
    case Match::ParentHeight:
        scale = byHeight;
        break;
    case Match::Fill:
        scale = std::max(byWidth, byHeight);
        break;
    }
    // A side of zero gives an infinite or undefined quotient; such a rect keeps its scale.
    if (own.x == 0 || own.y == 0 || !std::isfinite(scale))
        co_return;
    _root->transform().SetLocalScale({scale, scale, scale});
}

} // namespace zb
