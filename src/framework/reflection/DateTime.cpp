#include "framework/reflection/DateTime.h"

#include <fmt/format.h>

namespace zb {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (civil-from-days after H. Hinnant).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 306; // 0000-03-01 based, shifted to 0001-01-01
}

constexpr int64_t kUnixEpochDays = 719162; // 1970-01-01 from 0001-01-01

bool ReadInt(std::string_view& s, int minDigits, int maxDigits, int& out)
{
    int n = 0, v = 0;
    while (n < maxDigits && n < int(s.size()) && s[size_t(n)] >= '0' && s[size_t(n)] <= '9')
        v = v * 10 + (s[size_t(n++)] - '0');
    if (n < minDigits)
        return false;
    s.remove_prefix(size_t(n));
    out = v;
    return true;
}

bool Take(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

bool ReadTime(std::string_view& s, int& h, int& mi, int& se)
{
    return ReadInt(s, 1, 2, h) && Take(s, ':') && ReadInt(s, 2, 2, mi) && Take(s, ':') && ReadInt(s, 2, 2, se);
}

} // namespace

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return DateTime(days * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * kTicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms)
{
    return DateTime(kUnixEpochDays * kTicksPerDay + ms * 10'000);
}

void DateTime::Civil(int& y, int& m, int& d) const
{
    int64_t z = _ticks / kTicksPerDay + 306; // back to the 0000-03-01 base
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

int DateTime::Year() const
{
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const
{
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const
{
    int y, m, d;
    Civil(y, m, d);
    return d;
}

std::string DateTime::ToString() const
{
    int y, m, d;
    Civil(y, m, d);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", m, d, y, Hour(), Minute(), Second());
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int y = 0, m = 0, d = 0, h = 0, mi = 0, se = 0;
    std::string_view s = text;
    if (ReadInt(s, 4, 4, y) && Take(s, '-')) { // yyyy-MM-dd[THH:mm:ss[.f*][Z]]
        if (!ReadInt(s, 2, 2, m) || !Take(s, '-') || !ReadInt(s, 2, 2, d))
            return std::nullopt;
        int64_t fraction = 0;
        if (Take(s, 'T') || Take(s, ' ')) {
            if (!ReadTime(s, h, mi, se))
                return std::nullopt;
            if (Take(s, '.')) {
                int digits = 0;
                for (; !s.empty() && s.front() >= '0' && s.front() <= '9'; s.remove_prefix(1))
                    if (digits < 7) {
                        fraction = fraction * 10 + (s.front() - '0');
                        ++digits;
                    }
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
            Take(s, 'Z');
        }
        auto r = s.empty() ? Make(y, m, d, h, mi, se) : std::nullopt;
        return r ? std::optional(DateTime(r->Ticks() + fraction)) : std::nullopt;
    }
    s = text; // M/d/yyyy [H:mm:ss] or M-d-yyyy
    if (!ReadInt(s, 1, 2, m) || s.empty() || (s.front() != '/' && s.front() != '-'))
        return std::nullopt;
    char sep = s.front();
    s.remove_prefix(1);
    if (!ReadInt(s, 1, 2, d) || !Take(s, sep) || !ReadInt(s, 4, 4, y))
        return std::nullopt;
    if (Take(s, ' ') && !ReadTime(s, h, mi, se))
        return std::nullopt;
    return s.empty() ? Make(y, m, d, h, mi, se) : std::nullopt;
}

} // namespace zb
