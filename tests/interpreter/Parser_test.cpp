// The parser's vocabulary: precedence classes and the element view's list operations.
#include <gtest/gtest.h>

#include "interpreter/CSharpParser.h"
#include "interpreter/ControlFlowNodes.h"

namespace zb::interpreter {
namespace {

using Op = CSharpParser::Operator;
using Element = CSharpParser::SyntacticElement;

// Exercises the parser's pieces directly, without compiling a script. Precedence numbers are
// pinned exactly; among those checked they rise from Semicolon at 9 to Dot at 77. The view test
// edits an element list around a cursor, and the lexing test sets _text on a fresh parser and asks
// ParseOperator for one operator.
TEST(Parser, PrecedenceClasses)
{
    EXPECT_EQ(CSharpParser::OperatorToPrecedence(Op::As), 32);
    EXPECT_EQ(CSharpParser::OperatorToPrecedence(Op::BitwiseNot), 48);
    EXPECT_EQ(CSharpParser::OperatorToPrecedence(Op::PostDecrement), 51);
    EXPECT_EQ(CSharpParser::OperatorToPrecedence(Op::Semicolon), 9);
    EXPECT_EQ(CSharpParser::OperatorToPrecedence(Op::Dot), 77);
    EXPECT_FALSE(CSharpParser::IsAssignment(Op::Assign));
    EXPECT_TRUE(CSharpParser::IsAssignment(Op::XorAssign));
    EXPECT_EQ(int(Op::Cast), 78);
    EXPECT_STREQ(CSharpParser::OperatorName(Op::Semicolon), "Semicolon");
}

// Both bounds are inclusive offsets from the cursor, and the range shrinks to one slot at its
// first position, where the cursor then lands. With the cursor at 3, offsets -1 to 1 cover e2 to
// e4: e3 and e4 go, and the cursor becomes 2.
TEST(Parser, ViewReplacesAroundItsCursor)
{
    auto list = [] {
        CSharpParser::ElementList l;
        for (int i = 0; i < 7; ++i)
            l.push_back(Element::FromIdentifier("e" + std::to_string(i)));
        return l;
    };
    auto names = [](const CSharpParser::ElementList& l) {
        std::string s;
        for (auto& e : l)
            s += e._identifier + " ";
        return s;
    };
    struct Case {
        int first, last;
        const char* left;
        int cursor;
    } cases[] = {
        {-1, 0, "e0 e1 e2 e4 e5 e6 ", 2},
        {0, 2, "e0 e1 e2 e3 e6 ", 3},
        {-1, 1, "e0 e1 e2 e5 e6 ", 2},
    };
    for (const Case& c : cases) {
        auto l = list();
        CSharpParser::SyntacticElementView view(l);
        view._selfIndex = 3;
        view.Replace(c.first, c.last);
        EXPECT_EQ(names(l), c.left);
        EXPECT_EQ(view._selfIndex, c.cursor);
    }
    auto l = list();
    CSharpParser::SyntacticElementView view(l);
    view._selfIndex = 2;
    // Offsets are relative to the cursor: 2 - 5 falls before the list and reads as Nothing instead
    // of failing, while 2 + 4 = 6 is the last element.
    EXPECT_EQ(view.GetOperator(-5), Op::Nothing);
    EXPECT_FALSE(view.ElementExists(10));
    EXPECT_TRUE(view.ElementExists(4));
}

// The flag tells whether an operand stands before the operator, so - is Subtract with one and
// Negative without. Prefix operators such as ~ give Nothing after an operand, and word operators
// need a word boundary: isx does not lex as Is.
TEST(Parser, LexesOperatorsByTheirLeftNeighbour)
{
    struct Case {
        const char* text;
        bool hasLeft;
        Op op;
    } cases[] = {
        {"<<= 2", true, Op::LeftShiftAssign},
        {"<= 2", true, Op::LessThanOrEqualTo},
        {"- b", true, Op::Subtract},
        {"- b", false, Op::Negative},
        {"!=b", false, Op::Not},
        {"! b", true, Op::Nothing},
        {"~b", true, Op::Nothing},
        {"is int", true, Op::Is},
        {"isx", true, Op::Nothing},
        {"foreach", false, Op::Foreach},
        {"for (", false, Op::For},
        {"forx", false, Op::Nothing},
        {"Case", false, Op::Nothing},
        {"return", true, Op::Nothing},
        {"// c\n+", true, Op::Add},
        {"   ", false, Op::Nothing},
    };
    for (const Case& c : cases) {
        CSharpParser parser;
        parser._text = StringSlice(c.text);
        EXPECT_EQ(parser.ParseOperator(c.hasLeft), c.op) << c.text;
    }
}

} // namespace
} // namespace zb::interpreter
