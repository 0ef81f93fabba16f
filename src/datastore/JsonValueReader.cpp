/*
 * Turns JSON text into a Value tree by recursive descent in a single pass. Parse runs a Parser
 * over the text; Document reads one value and insists that only white space follows. Any picks the
 * reader from the first character, and Object and Array call it again for their contents with the
 * depth raised by one. The methods share the offset _i, which each moves past what it has read. An
 * error throws JsonSyntaxError with that offset, so no partial tree is returned.
 */
#include "datastore/JsonValueReader.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/text/Utf8.h"
#include "framework/reflection/InvariantNumber.h"

namespace zb::JsonValueReader {
namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : _s(text) {}

    Value Document()
    {
        Value v = Any(0);
        Blank();
        if (_i != _s.size())
            Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const char* what) const { throw JsonSyntaxError(fmt::format("{} at offset {}", what, _i)); }
    void Blank()
    {
        while (_i < _s.size() && (_s[_i] == ' ' || _s[_i] == '\t' || _s[_i] == '\n' || _s[_i] == '\r'))
            ++_i;
    }
    // Skips white space before looking, and that stays skipped even when the character does not
    // match and false is returned.
    bool Eat(char c)
    {
        Blank();
        if (_i < _s.size() && _s[_i] == c) {
            ++_i;
            return true;
        }
        return false;
    }
    void Expect(char c)
    {
        if (!Eat(c))
            Fail("unexpected character");
    }
    // Compares only the word's own length. In "truex" the word passes and the leftover "x" is then
    // rejected by whoever reads next.
    void Word(std::string_view w)
    {
        if (_s.substr(_i, w.size()) != w)
            Fail("unknown word");
        _i += w.size();
    }

    Value Any(int depth)
    {
        // Bounds the recursion, so deeply nested text ends in an error instead of exhausting the
        // stack. The outermost value has depth 0.
        if (depth > kMaxDepth)
            Fail("nested too deeply");
        Blank();
        if (_i >= _s.size())
            Fail("text ends early");
        switch (_s[_i]) {
        case '{':
            return Object(depth);
        case '[':
            return Array(depth);
        case '"':
            return Value(String());
        case 't':
            Word("true");
            return Value(true);
        case 'f':
            Word("false");
            return Value(false);
        case 'n':
            Word("null");
            return Value();
        // Any other character goes to Number, which fails if no digit is found; this also catches
        // a stray "]" as in "[1,]".
        default:
            return Number();
        }
    }

    Value Object(int depth)
    {
        ++_i;
        ValueMap map;
        if (!Eat('}')) {
            do {
                Blank();
                // Checked after each comma too, so "{"a":1,}" is an error.
                if (_i >= _s.size() || _s[_i] != '"')
                    Fail("expected a member name");
                std::string key = String();
                Expect(':');
                map.Set(key, Any(depth + 1));
            } while (Eat(','));
            Expect('}');
        }
        return Value(std::move(map));
    }

    Value Array(int depth)
    {
        ++_i;
        ValueList list;
        if (!Eat(']')) {
            do
                list.push_back(Any(depth + 1));
            while (Eat(','));
            Expect(']');
        }
        return Value(std::move(list));
    }

    // Reads exactly four hex digits, shifting in four bits for each: "00e9" gives 0xE9.
    unsigned Hex4()
    {
        if (_i + 4 > _s.size())
            Fail("cut escape");
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = _s[_i++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                Fail("bad escape");
        }
        return v;
    }

    std::string String()
    {
        ++_i; // opening quote
        std::string out;
        while (true) {
            if (_i >= _s.size())
                Fail("text ends inside a string");
            char c = _s[_i++];
            if (c == '"')
                return out;
            if (c != '\\') {
                // Bytes outside escapes are copied unchanged, so UTF-8 text passes through as it
                // is.
                out += c;
                continue;
            }
            if (_i >= _s.size())
                Fail("cut escape");
            char e = _s[_i++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned cp = Hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && _s.substr(_i, 2) == "\\u") {
                    size_t back = _i;
                    _i += 2;
                    unsigned low = Hex4();
                    if (low >= 0xDC00 && low < 0xE000)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    else
                        _i = back;
                }
                if (cp >= 0xD800 && cp < 0xE000)
                    cp = 0xFFFD; // a lone surrogate
                EncodeUtf8(char32_t(cp), out);
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }

    // Finds the number's extent by hand, then converts it. A fraction or exponent makes it a
    // double, so "1.0" and "1e3" do not become integers.
    Value Number()
    {
        size_t start = _i;
        bool whole = true;
        if (_i < _s.size() && _s[_i] == '-')
            ++_i;
        size_t digitsStart = _i;
        while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9')
            ++_i;
        if (_i == digitsStart)
            Fail("unexpected character");
        if (_i < _s.size() && _s[_i] == '.') {
            whole = false;
            ++_i;
            size_t f = _i;
            while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9')
                ++_i;
            if (_i == f)
                Fail("bad number");
        }
        if (_i < _s.size() && (_s[_i] == 'e' || _s[_i] == 'E')) {
            whole = false;
            ++_i;
            if (_i < _s.size() && (_s[_i] == '+' || _s[_i] == '-'))
                ++_i;
            size_t e = _i;
            while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9')
                ++_i;
            if (_i == e)
                Fail("bad number");
        }
        std::string_view text = _s.substr(start, _i - start);
        // Integers keep full precision where they fit: int64 first, then uint64.
        // 9223372036854775808 is one too large for int64 and becomes a uint64;
        // 18446744073709551616 fits neither and falls through to double.
        if (whole) {
            int64_t i64 = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i64);
            if (ec == std::errc() && p == text.data() + text.size())
                return Value(i64);
            uint64_t u64 = 0;
            auto [q, ec2] = std::from_chars(text.data(), text.data() + text.size(), u64);
            if (ec2 == std::errc() && q == text.data() + text.size())
                return Value(u64);
        }
        auto d = InvariantNumber::ParseDouble(text);
        if (!d)
            Fail("bad number");
        return Value(*d);
    }

    // A view only: the caller's text has to stay alive while the parser runs.
    std::string_view _s;
    size_t _i = 0;
};

} // namespace

Value Parse(std::string_view text)
{
    return Parser(text).Document();
}

} // namespace zb::JsonValueReader
