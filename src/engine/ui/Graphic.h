#pragma once
/// Graphic: the base of widgets that draw (pictures, textures, text). It has a colour, a tint that
/// interactive widgets set for their states (both multiply what is drawn), and decides whether the
/// pointer can hit it. Changing any of these redraws its canvas; an unchanged graphic costs nothing.
#include <cstdint>

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiPainter.h"

namespace zb {

class Graphic : public UiComponent {
public:
    Graphic() : UiComponent(Kind::Graphic) {}

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    Color Tint() const { return _tint; }
    void SetTint(Color tint);
    /// The colour drawn: colour times tint.
    Color DrawColor() const { return _color * _tint; }

    /// Whether pointer events stop at this graphic (true by default; set false for decoration).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// Appends the geometry; the canvas calls it when it rebuilds.
    virtual void Populate(UiPainter& painter) = 0;

private:
    Color _color{1, 1, 1, 1};
    Color _tint{1, 1, 1, 1};
    bool _raycastTarget = true;
};

} // namespace zb
