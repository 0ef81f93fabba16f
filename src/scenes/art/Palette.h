#pragma once
/// The colours of the toy diner. Everything a designer would set lives in this layer.
#include "engine/core/Math.h"

namespace zb::palette {

inline constexpr Color kCream = Color::Hex(0xFFF4DC);
inline constexpr Color kCocoa = Color::Hex(0x4A2C20);
inline constexpr Color kTomato = Color::Hex(0xF2543D);
inline constexpr Color kMint = Color::Hex(0x3CC49A);
inline constexpr Color kSunflower = Color::Hex(0xFFC533);
inline constexpr Color kSky = Color::Hex(0x4FB4F0);
inline constexpr Color kPlum = Color::Hex(0x6B4A9E);
inline constexpr Color kWood = Color::Hex(0xB9773F);
inline constexpr Color kWhite = Color::Hex(0xFFFFFF);

} // namespace zb::palette
