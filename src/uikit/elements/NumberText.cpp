#include "uikit/elements/NumberText.h"

#include <cmath>
#include <cstdint>

namespace zb {

const std::string& FormatNumber(std::string& out, float val, int fraction)
{
    out.clear();
    if (std::isnan(val))
        val = 0;
    // The product is taken in single precision, as the figures are; the comparison happens before
    // the conversion so that a huge value cannot overflow it.
    const float product = val * 100.0f;
    if (product < 0 && std::trunc(product) != 0)
        out += '-';
    const float magnitude = std::abs(product);
    if (std::trunc(magnitude) > 999999.0f) {
        out += "max";
        return out;
    }
    const int64_t v = int64_t(magnitude);
    auto digit = [&](int64_t d) { out += char('0' + d); };
    if (v >= 100000)
        digit(v / 100000);
    if (v >= 10000)
        digit(v % 100000 / 10000);
    if (v >= 1000)
        digit(v % 10000 / 1000);
    digit(v % 1000 / 100);
    if (fraction >= 1) {
        out += '.';
        digit(v % 100 / 10);
    }
    if (fraction >= 2)
        digit(v % 10);
    return out;
}

} // namespace zb
