#pragma once
/// Snacks: the nomlets as flat pictures, for the pictures that the local server hands out (the
/// news and the sandbox network's profile pictures): a snack body in two tones with a cocoa outline,
/// its pattern and topping, and a face with big eyes.
#include <string_view>

#include "server/pictures/Svg.h"

namespace zb::server::pictures {

/// The snack that a word names ("Berry", "Waffle", ...), or the one that `seed` picks for a word
/// that names none.
int SnackForWord(std::string_view word, unsigned seed);
/// How many snacks there are.
int SnackCount();
/// Draws snack `kind` (0 to SnackCount() - 1, taken modulo) with its body's middle at (cx, cy) and a
/// body of about `r` in radius; `lean` tilts it in degrees.
void DrawSnack(Svg& svg, int kind, double cx, double cy, double r, double lean = 0);

} // namespace zb::server::pictures
