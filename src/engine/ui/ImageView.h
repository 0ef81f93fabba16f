#pragma once
/// ImageView: draws a sprite (or a plain colour when it has none) over its rect.
///  - Simple: stretched over the rect, or fitted inside it keeping its shape with preserveAspect.
///  - Sliced: 9-sliced; the borders keep their size in points (shrunk together when the rect is
///    smaller than they are), the edges and centre stretch.
///  - Filled: only a part shows, `fillAmount` (0 to 1) of it, cut horizontally, vertically or as a
///    clockwise sweep from the top (radial), from the chosen origin.
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace zb {

class ImageView : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };

    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::optional<Sprite> sprite);
    Type GetType() const { return _type; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillReversed() const { return _fillReversed; }
    /// Fill from the right (horizontal), from the top (vertical), or counter-clockwise (radial).
    void SetFillReversed(bool reversed);
    void SetPreserveAspect(bool preserve);
    /// Leaves the centre of a sliced sprite out (frames, rings).
    void SetFillCenter(bool fill);

    void Populate(UiPainter& painter) override;

private:
    void Simple(UiPainter& painter, const Rect& rect, const Rect& uv, Texture* texture, Color color) const;
    void Sliced(UiPainter& painter, const Rect& rect, Texture* texture, Color color) const;
    void LinearFill(UiPainter& painter, const Rect& rect, const Rect& uv, Texture* texture, Color color) const;
    void RadialFill(UiPainter& painter, const Rect& rect, const Rect& uv, Texture* texture, Color color) const;

    std::optional<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    bool _fillReversed = false;
    bool _preserveAspect = false;
    bool _fillCenter = true;
};

} // namespace zb
