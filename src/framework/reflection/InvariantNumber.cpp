#include "framework/reflection/InvariantNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace zb::InvariantNumber {
namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string General(double value, int precision)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    std::string s(buf, res.ptr); // locale-independent, unlike printf
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string mantissa = s.substr(0, e);
    bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exponent > -5 && exponent < precision) {
        if (exponent < 0) {
            out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else if (size_t(exponent) + 1 >= digits.size()) {
            out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += ex;
    }
    return negative ? "-" + out : out;
}

std::string RoundTrip(float value)
{
    std::string s = General(value, 7);
    if (!std::isfinite(value))
        return s;
    auto back = ParseDouble(s);
    return back && float(*back) == value ? s : General(value, 9);
}

std::string RoundTrip(double value)
{
    std::string s = General(value, 15);
    if (!std::isfinite(value))
        return s;
    auto back = ParseDouble(s);
    return back && *back == value ? s : General(value, 17);
}

std::optional<double> ParseDouble(std::string_view text)
{
    text = Trim(text);
    if (text == "NaN")
        return std::nan("");
    if (text == "Infinity" || text == "-Infinity")
        return text.front() == '-' ? -INFINITY : INFINITY;
    std::string clean;
    clean.reserve(text.size());
    bool seenPoint = false, seenExp = false, digits = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c == '+' || c == '-') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
            if (c == '-')
                clean += c;
            continue;
        }
        if (c >= '0' && c <= '9') {
            digits = true;
            clean += c;
        } else if (c == ',' && !seenPoint && !seenExp && digits) {
            continue;
        } else if (c == '.' && !seenPoint && !seenExp) {
            seenPoint = true;
            clean += c;
        } else if ((c == 'e' || c == 'E') && digits && !seenExp) {
            seenExp = true;
            clean += 'e';
        } else {
            return std::nullopt;
        }
    }
    if (!digits || clean.back() == 'e')
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (ec == std::errc::result_out_of_range) {
        size_t e = clean.find('e');
        bool tiny = e != std::string::npos && clean[e + 1] == '-';
        bool negative = clean.front() == '-';
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -INFINITY : INFINITY);
    }
    if (ec != std::errc() || end != clean.data() + clean.size())
        return std::nullopt;
    return v;
}

std::optional<__int128> ParseInteger(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 30)
        return std::nullopt;
    __int128 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

} // namespace zb::InvariantNumber
