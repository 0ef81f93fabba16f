/*
 * Gives views onto shared, immutable text, so that cutting a piece copies no characters. A slice
 * is a half-open range of absolute offsets into its backing string, and Substring only makes new
 * offsets over the same string. Mind the two index systems: Substring takes positions relative to
 * the slice, whereas IndexOf and LastIndexOf take and return positions in the backing string.
 * Bounds are not checked on construction but by some of the methods that use them.
 */
#include "interpreter/StringSlice.h"

#include <algorithm>

#include "interpreter/ScriptError.h"

namespace zb::interpreter {
namespace {

// Str hands out a reference to this string for slices without backing text, so it has to live on
// after the call.
const std::shared_ptr<const std::string>& EmptyText()
{
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

} // namespace

StringSlice::StringSlice(std::string str)
    : _startIndex(0), _endIndex(int(str.size())), _str(std::make_shared<const std::string>(std::move(str)))
{}

// A null text is replaced by the empty one, but the offsets are kept as given, even when they do
// not fit.
StringSlice::StringSlice(std::shared_ptr<const std::string> str, int startIndex, int endIndex)
    : _startIndex(startIndex), _endIndex(endIndex), _str(str ? std::move(str) : EmptyText())
{}

StringSlice::StringSlice(std::string str, int startIndex, int endIndex)
    : _startIndex(startIndex), _endIndex(endIndex), _str(std::make_shared<const std::string>(std::move(str)))
{}

const std::string& StringSlice::Str() const
{
    return _str ? *_str : *EmptyText();
}

std::string_view StringSlice::View() const
{
    return std::string_view(Str()).substr(size_t(_startIndex), size_t(Length()));
}

// Raises std::out_of_range for bounds outside the text, which ScriptException::From reports to
// scripts as ArgumentOutOfRange. ToString is the tolerant counterpart.
std::string StringSlice::ToStringDirect() const
{
    const std::string& s = Str();
    if (_startIndex == 0 && size_t(Length()) == s.size())
        return s;
    if (_startIndex < 0 || _endIndex < _startIndex || size_t(_endIndex) > s.size())
        throw std::out_of_range("the slice lies outside its text");
    return s.substr(size_t(_startIndex), size_t(Length()));
}

// Clamps bad bounds and appends a marker instead of throwing, so CheckMin and CheckMax can use it
// in their messages. The slice [1, 5) of "abc" gives "bc (INVALID SLICE [1, 5))"; an empty or
// reversed range gives "" without a marker.
std::string StringSlice::ToString() const
{
    if (!_str)
        return "(INVALID SLICE: NULL BACKING STRING)";
    if (_endIndex <= _startIndex)
        return "";
    int start = std::max(_startIndex, 0);
    int end = std::min(_endIndex, int(_str->size()));
    std::string text = start < end ? _str->substr(size_t(start), size_t(end - start)) : std::string();
    if (_startIndex < 0 || _endIndex > int(_str->size()))
        text += " (INVALID SLICE [" + std::to_string(_startIndex) + ", " + std::to_string(_endIndex) + "))";
    return text;
}

StringSlice StringSlice::Substring(int index) const
{
    return StringSlice(_str, _startIndex + index, _endIndex);
}

// A count that is too large is cut at the slice's end, not at the end of the backing text: on [2,
// 8), Substring(1, 10) gives [3, 8).
StringSlice StringSlice::Substring(int index, int count) const
{
    int start = _startIndex + index;
    return StringSlice(_str, start, std::min(start + count, _endIndex));
}

bool StringSlice::StartsWith(std::string_view str) const
{
    // The length test keeps characters behind the slice's end from matching: [0, 2) of "abc" does
    // not start with "abc".
    return Length() >= int(str.size()) && std::string_view(Str()).substr(size_t(_startIndex), str.size()) == str;
}

bool StringSlice::StartsWith(const StringSlice& str) const
{
    if (str.Length() > Length())
        return false;
    return str.Length() <= 0 || std::string_view(Str()).substr(size_t(_startIndex), size_t(str.Length())) == str.View();
}

bool StringSlice::EndsWith(std::string_view str) const
{
    // The length is tested first because the unsigned subtraction below would wrap around for a
    // suffix longer than the slice.
    return Length() >= int(str.size()) &&
           std::string_view(Str()).substr(size_t(_endIndex) - str.size(), str.size()) == str;
}

bool StringSlice::EndsWith(const StringSlice& str) const
{
    if (str.Length() > Length())
        return false;
    return str.Length() <= 0 ||
           std::string_view(Str()).substr(size_t(_endIndex - str.Length()), size_t(str.Length())) == str.View();
}

// Rotates left by one bit and mixes in each byte. Only the slice's own bytes count, so equal texts
// hash alike whatever backing string or offset they have; an empty slice returns the seed.
// Unsigned arithmetic keeps the shifts well defined.
int32_t StringSlice::GetHashCode() const
{
    uint32_t hash = 0x15051505u;
    const std::string& s = Str();
    for (int i = _startIndex; i < _endIndex; ++i)
        hash = ((hash << 1) | (hash >> 31)) ^ uint32_t(uint8_t(s[size_t(i)]));
    return int32_t(hash);
}

void StringSlice::CheckMin(int startIndex) const
{
    if (startIndex < _startIndex)
        Throw(ErrorKind::ArgumentOutOfRange,
              "startIndex " + std::to_string(startIndex) + " is less than minimum valid index " +
                  std::to_string(_startIndex) + " in string " + ToString(),
              "startIndex");
}

// The end itself is allowed, because LastIndexOf searches the characters before startIndex.
void StringSlice::CheckMax(int startIndex) const
{
    if (startIndex > _endIndex)
        Throw(ErrorKind::ArgumentOutOfRange,
              "startIndex " + std::to_string(startIndex) + " is greater than maximum valid index " +
                  std::to_string(_endIndex) + " in string " + ToString(),
              "startIndex");
}

int StringSlice::IndexOf(char c, int startIndex, int length) const
{
    CheckMin(startIndex);
    // The window is cut at the slice's end. A start behind that end makes the count negative and
    // so raises the error below, which is why CheckMax is not called; a start right at the end
    // finds nothing.
    int count = std::min(length, _endIndex - startIndex);
    if (count < 0)
        Throw(ErrorKind::ArgumentOutOfRange,
              "Count must be positive and count must refer to a location within the string.", "count");
    const std::string& s = Str();
    for (int i = startIndex; i < startIndex + count; ++i)
        if (s[size_t(i)] == c)
            return i;
    return -1;
}

int StringSlice::IndexOf(std::string_view str, int startIndex, int length) const
{
    CheckMin(startIndex);
    int count = std::min(length, _endIndex - startIndex);
    if (count < 0)
        Throw(ErrorKind::ArgumentOutOfRange,
              "Count must be positive and count must refer to a location within the string.", "count");
    // A match must lie wholly inside the window. The position found is relative to it, so
    // startIndex is added back.
    size_t found = std::string_view(Str()).substr(size_t(startIndex), size_t(count)).find(str);
    return found == std::string_view::npos ? -1 : startIndex + int(found);
}

// Searches backwards from the character before startIndex: in "abcabc", LastIndexOf('a', 3, 3)
// looks at 2, 1 and 0 and returns 0, not 3. A negative length finds nothing.
int StringSlice::LastIndexOf(char c, int startIndex, int length) const
{
    CheckMin(startIndex);
    CheckMax(startIndex);
    int count = std::min(length, startIndex - _startIndex);
    const std::string& s = Str();
    for (int i = startIndex - 1; i >= startIndex - count; --i)
        if (s[size_t(i)] == c)
            return i;
    return -1;
}

int StringSlice::LastIndexOf(std::string_view str, int startIndex, int length) const
{
    CheckMin(startIndex);
    CheckMax(startIndex);
    // A negative length becomes 0 here, since the cast to size_t would turn it into a huge count.
    // In "abcabc", LastIndexOf("bc", 5, 5) searches "abcab" and returns 1, as the later match runs
    // past the window.
    int count = std::max(0, std::min(length, startIndex - _startIndex));
    size_t found = std::string_view(Str()).substr(size_t(startIndex - count), size_t(count)).rfind(str);
    return found == std::string_view::npos ? -1 : startIndex - count + int(found);
}

} // namespace zb::interpreter
