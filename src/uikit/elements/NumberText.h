#pragma once
/// The kit's number text for figures that change every frame: the value truncated (not rounded) to
/// `fraction` digits (0 to 2) after the point, no grouping, built without a general formatter into a
/// reused buffer. Values of 10000 or more read "max"; a negative value reads "-" and its magnitude;
/// NaN reads as 0.
#include <string>

namespace zb {

/// Writes the text into `out` (cleared first) and returns it.
const std::string& FormatNumber(std::string& out, float val, int fraction);

} // namespace zb
