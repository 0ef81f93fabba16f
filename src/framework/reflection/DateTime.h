#pragma once
/// A date and time as 100-nanosecond ticks since 0001-01-01 00:00:00, without a time zone.
/// Printed and parsed the same in every locale: "MM/dd/yyyy HH:mm:ss" (the invariant general form),
/// also parsed: "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss[.fffffff][Z]" and "M-d-yyyy".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    DateTime() = default;
    explicit DateTime(int64_t ticks) : _ticks(ticks) {}
    /// nullopt for a date that does not exist.
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static std::optional<DateTime> Parse(std::string_view text);
    static DateTime MinValue() { return DateTime(0); }
    /// From milliseconds since 1970-01-01.
    static DateTime FromUnixMilliseconds(int64_t ms);

    int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(_ticks / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return int(_ticks / (60 * kTicksPerSecond) % 60); }
    int Second() const { return int(_ticks / kTicksPerSecond % 60); }
    DateTime Date() const { return DateTime(_ticks - _ticks % kTicksPerDay); }
    DateTime AddDays(int days) const { return DateTime(_ticks + int64_t(days) * kTicksPerDay); }
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;

private:
    void Civil(int& y, int& m, int& d) const;
    int64_t _ticks = 0;
};

} // namespace zb
