/*
 * Replaces placeholders in a single pass over the format. Inserted values are not scanned again,
 * so an argument that contains "{0}" appears literally.
 */
#include "game/common/TextArgs.h"

#include <vector>

namespace zb {

std::string FormatArgs(const std::string& format, std::initializer_list<std::string> args)
{
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            size_t close = i + 1;
            size_t index = 0;
            // Reads at most three digits, which keeps the index small: "{1234}" stops before the
            // 4, finds no closing brace and is copied unchanged, as is "{}".
            while (close < format.size() && close - i <= 3 && format[close] >= '0' && format[close] <= '9')
                index = index * 10 + size_t(format[close++] - '0');
            if (close < format.size() && format[close] == '}' && close > i + 1 && index < values.size()) {
                out += values[index];
                i = close + 1;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

} // namespace zb
