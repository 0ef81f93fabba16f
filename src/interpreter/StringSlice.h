#pragma once
/// A range of characters of an immutable text, named without copying it. The parser keeps its
/// whole source in one slice and moves the start forward as it reads. Equality and hashing go by
/// content, so slices of different texts that hold the same characters are the same key.
/// Indexes are into the backing text, never offsets from the start of the slice; a character is
/// one byte of the UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zb::interpreter {

class StringSlice {
public:
    StringSlice() = default;
    StringSlice(std::string str);
    StringSlice(const char* str) : StringSlice(std::string(str ? str : "")) {}
    StringSlice(std::shared_ptr<const std::string> str, int startIndex, int endIndex);
    StringSlice(std::string str, int startIndex, int endIndex);

    int Length() const { return _endIndex - _startIndex; }
    /// The backing text itself when the slice covers all of it, else a copy of the range.
    std::string ToStringDirect() const;
    /// A display form that never fails, marking a range that lies outside the text.
    std::string ToString() const;
    operator std::string() const { return ToStringDirect(); }
    std::string_view View() const;

    /// The same backing text between two of its indexes.
    StringSlice Range(int startIndex, int endIndex) const { return StringSlice(_str, startIndex, endIndex); }
    StringSlice Substring(int index) const;
    StringSlice Substring(int index, int count) const;

    bool StartsWith(std::string_view str) const;
    bool StartsWith(const StringSlice& str) const;
    bool EndsWith(std::string_view str) const;
    bool EndsWith(const StringSlice& str) const;
    bool Equals(std::string_view str) const { return Length() == int(str.size()) && StartsWith(str); }
    bool Equals(const StringSlice& str) const { return Length() == str.Length() && StartsWith(str); }
    bool operator==(const StringSlice& other) const { return Equals(other); }
    int32_t GetHashCode() const;

    int IndexOf(char c) const { return IndexOf(c, _startIndex); }
    int IndexOf(char c, int startIndex) const { return IndexOf(c, startIndex, _endIndex - startIndex); }
    int IndexOf(char c, int startIndex, int length) const;
    int IndexOf(std::string_view str) const { return IndexOf(str, _startIndex); }
    int IndexOf(std::string_view str, int startIndex) const { return IndexOf(str, startIndex, _endIndex - startIndex); }
    int IndexOf(std::string_view str, int startIndex, int length) const;
    int LastIndexOf(char c) const { return LastIndexOf(c, _endIndex); }
    int LastIndexOf(char c, int startIndex) const { return LastIndexOf(c, startIndex, startIndex - _startIndex); }
    int LastIndexOf(char c, int startIndex, int length) const;
    int LastIndexOf(std::string_view str) const { return LastIndexOf(str, _endIndex); }
    int LastIndexOf(std::string_view str, int startIndex) const
    {
        return LastIndexOf(str, startIndex, startIndex - _startIndex);
    }
    int LastIndexOf(std::string_view str, int startIndex, int length) const;

    const std::string& Str() const;
    char At(int index) const { return Str()[size_t(index)]; }

    int _startIndex = 0;
    int _endIndex = 0;

private:
    void CheckMin(int startIndex) const;
    void CheckMax(int startIndex) const;
    /// Shared so that copies of a slice never copy the text.
    std::shared_ptr<const std::string> _str;
};

struct StringSliceHash {
    size_t operator()(const StringSlice& s) const { return size_t(uint32_t(s.GetHashCode())); }
};

} // namespace zb::interpreter
