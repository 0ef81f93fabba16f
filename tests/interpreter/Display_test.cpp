// Source display of trees and values, and the string slices the parser reads through.
#include <gtest/gtest.h>

#include "ScriptTable.h"
#include "framework/reflection/TypeRegistry.h"
#include "interpreter/CSharpParser.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"
#include "interpreter/StringSlice.h"
#include "localnet/LinkValues.h"

namespace zb::interpreter {
namespace {

using namespace SharedNodeFunctions;

// Compares the text the interpreter gives for compiled trees, runtime values, types and string
// slices with exact expected strings. Source goes through CSharpCompiler::CompileToNode and then
// the root's ToString, so the expected text shows the tree after constants have been folded: 1 + 2
// appears as return 3. Values go straight to ToSourceString, which serves plain values and boxed
// engine types alike. The slice test stands apart and checks that a slice's offset into a larger
// string does not leak into comparison or hashing.
TEST(Display, CompiledTreesPrintAsSource)
{
    struct Case {
        const char* source;
        const char* text;
    } cases[] = {
        {"1 + 2", "return 3;\n"},
        {"int x = 1; return x;", "int x; {\n    x = 1;\n    return x;\n}\n"},
        {"int x = 1; while (x < 3) { x++; } return x;",
         "int x; {\n    x = 1;\n    while(x < 3) {\n        x++;}\n    return x;\n}\n"},
        {"int a = 1; int b = 2; int c = 3; return a - (b - c);",
         "int a; {\n    a = 1;\n    int b; {\n        b = 2;\n"
         "        int c; {\n            c = 3;\n"
         "            return a - b - c;\n        }\n    }\n}\n"},
        {"int a = 1; int b = 2; return (a + b) * a;", "int a; {\n    a = 1;\n    int b; {\n        b = 2;\n"
                                                      "        return (a + b) * a;\n    }\n}\n"},
        {"string s = \"a\"; if (s == \"b\") { s = \"c\"; } else { s = \"d\"; } return s;",
         "string s; {\n    s = \"a\";\n    if(s == \"b\") {\n        s = \"c\";\n    } else {\n        s = \"d\";\n    "
         "}\n"
         "    return s;\n}\n"},
        {"string s = \"x\"; return (int)s;", "string s; {\n    s = \"x\";\n    return (Int32)s;\n}\n"},
        {"int x = 2; x = x + 1; return x > 2 ? x : -x;",
         "int x; {\n    x = 2;\n    x = x + 1;\n    return x > 2 ? x : -x;\n}\n"},
        {"int x; x = 5;", "5"},
    };
    for (const Case& c : cases) {
        auto tree = CSharpCompiler::CompileToNode(c.source);
        ASSERT_NE(tree.root, nullptr) << c.source;
        EXPECT_EQ(tree.root->ToString(), c.text) << c.source;
    }
}

// The text must carry the value's type as well as its number: int64_t 5 prints as 5L and uint32_t
// 5 as 5u. Types without a suffix get a cast, as in (byte)7.
TEST(Display, ValuesPrintAsCSharpSource)
{
    const auto& t = InterpreterTypes::Get();
    struct Case {
        Value value;
        const char* text;
    } cases[] = {
        {Value(), "null"},
        {Value(1.0), "1.0"},
        {Value(0.5), "0.5"},
        {Value(1e20), "1E+20"},
        {Value(1.0f), "1f"},
        {Value(0.0 / 0.0), "double.NaN"},
        {Value(uint64_t(5)), "5uL"},
        {Value(int64_t(5)), "5L"},
        {Value(uint32_t(5)), "5u"},
        {Value(uint8_t(7)), "(byte)7"},
        {Value(int16_t(-2)), "(short)-2"},
        {Value(char16_t('x')), "'x'"},
        {Value(true), "true"},
        {Value("a\nb"), "\"a\\nb\""},
        {Value("he said \"hi\""), "\"he said \"hi\"\""},
        {Value("\r\x7f"), "\"\\u000d\\u007f\""},
        {MakeTypeValue(t.intType), "typeof(int)"},
        {Value(std::shared_ptr<Reflected>(ScriptException::Make(ErrorKind::Timeout, "late"))),
         "new TimeoutException(\"late\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToSourceString(c.value), c.text);
    EXPECT_EQ(TypeToDisplayString(t.intType), "int");
    EXPECT_EQ(TypeToDisplayString(TypeRegistry::Get().ArrayOf(t.intType)), "int[]");
    EXPECT_EQ(TypesToDisplayString({t.intType, t.stringType}), "int, string");
    // A trailing newline is dropped, so the input gives two indented lines and no third one
    // holding only spaces.
    EXPECT_EQ(Indent(std::string("a\nb\n")), "    a\n    b");
}

// Box must derive from Reflected, since the shared pointer is widened to that base before it
// enters the Value. The argument is copied into a new shared object, so the caller's local stays
// independent.
template <class Box>
Value Boxed(Box box)
{
    return Value(std::shared_ptr<Reflected>(std::make_shared<Box>(box)));
}

TEST(Display, EngineValuesPrintAsTheExpressionsThatMakeThem)
{
    RegisterLinkTypes();
    Vector2Value v2;
    v2.x = 1, v2.y = 0.5f;
    Vector3Value v3;
    v3.x = 1, v3.y = 2, v3.z = -3;
    Vector4Value v4;
    v4.w = 1;
    ColorValue red;
    red.r = 1;
    ColorValue opaque = red;
    opaque.a = 1;
    // With w = 1 the angle is 0 and the vector part gives no axis; the printer is expected to fall
    // back to the x axis.
    QuaternionValue identity;
    identity.w = 1;
    QuaternionValue halfTurn; // 180 degrees about y
    halfTurn.y = 1;
    const std::pair<Value, const char*> cases[] = {
        {Boxed(v2), "new Vector2(1f,0.5f)"},
        {Boxed(v3), "new Vector3(1f,2f,-3f)"},
        {Boxed(v4), "new Vector4(0f,0f,0f,1f)"},
        {Boxed(red), "new Color(1f,0f,0f)"}, // a transparent colour leaves its alpha out
        {Boxed(opaque), "new Color(1f,0f,0f,1f)"},
        {Boxed(identity), "Quaternion.AngleAxis(0f, new Vector3(1f,0f,0f))"},
        {Boxed(halfTurn), "Quaternion.AngleAxis(180f, new Vector3(0f,1f,0f))"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ToSourceString(value), text);
}

// Void yields to the other branch's type, and two missing types give void. Different types meet at
// a shared base: Timeout and InvalidCast at SystemException, int and string only at object.
TEST(Display, CommonTypeOfTwoBranches)
{
    const auto& t = InterpreterTypes::Get();
    Type timeout = ErrorType(ErrorKind::Timeout), cast = ErrorType(ErrorKind::InvalidCast);
    EXPECT_EQ(CombineTypes(t.intType, t.intType), t.intType);
    EXPECT_EQ(CombineTypes(t.voidType, t.stringType), t.stringType);
    EXPECT_EQ(CombineTypes(nullptr, nullptr), t.voidType);
    EXPECT_EQ(CombineTypes(timeout, cast), ErrorType(ErrorKind::SystemException));
    EXPECT_EQ(CombineTypes(t.intType, t.stringType), t.object);
}

TEST(StringSlices, CompareSearchAndHashByContent)
{
    StringSlice whole("System.Int32");
    EXPECT_EQ(whole.LastIndexOf('.'), 6);
    StringSlice digits("0123456789");
    // Range takes a start and an exclusive end, giving 234567, while Substring takes a start
    // within the slice and a length: Substring(1, 2) is 34.
    StringSlice middle = digits.Range(2, 8);
    EXPECT_EQ(middle.Substring(1, 2).ToStringDirect(), "34");
    EXPECT_EQ(middle.Substring(1).ToStringDirect(), "34567");
    // The 8 is the next character of the underlying string, so finding it would mean the search
    // ran past the slice's end.
    EXPECT_EQ(middle.LastIndexOf('8'), -1);
    StringSlice a = StringSlice("xabc").Substring(1);
    EXPECT_TRUE(a.Equals(StringSlice("abc")));
    EXPECT_EQ(a.GetHashCode(), StringSlice("abc").GetHashCode());
    // Exact hash values are pinned here, so a changed algorithm fails even when equal slices still
    // hash alike.
    EXPECT_EQ(StringSlice("").GetHashCode(), 352654597);
    EXPECT_EQ(StringSlice("a").GetHashCode(), 0x2A0A2A6B);
    EXPECT_EQ(StringSlice("ab").GetHashCode(), 0x541454B4);
    EXPECT_FALSE(StringSlice("ab").StartsWith(std::string_view("abc")));
    // Range accepts an end beyond the string; ToString then prints what exists from index 2 and
    // appends the bounds.
    EXPECT_EQ(StringSlice("abcdef").Range(2, 10).ToString(), "cdef (INVALID SLICE [2, 10))");
    EXPECT_EQ(StringSlice("abcdef").Range(4, 4).ToString(), "");
    try {
        // IndexOf counts startIndex in the underlying string, unlike Substring: the slice begins
        // at 3, so 1 lies before it and must throw.
        digits.Range(3, 8).IndexOf('x', 1);
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "startIndex 1 is less than minimum valid index 3 in string 34567");
    }
}

} // namespace
} // namespace zb::interpreter
