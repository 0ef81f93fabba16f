/*
 * Stores colour and tint, reporting a change only when the value really differs.
 */
#include "engine/ui/Graphic.h"

namespace zb {

void Graphic::SetColor(Color color)
{
    if (color == _color)
        return;
    _color = color;
    Changed();
}

void Graphic::SetTint(Color tint)
{
    if (tint == _tint)
        return;
    _tint = tint;
    Changed();
}

} // namespace zb
