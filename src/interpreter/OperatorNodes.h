/*
 * Declares one node class per operator through two macros, for binary and unary operators, which
 * differ in their base class, constructor and precedence. A parser rule creates a node from its
 * finished operands, and the constructor finds the Impl methods by class name through
 * OverloadsType. ToString writes the operator back as text, and Finalize may return a different
 * node that takes its place, so callers must go on with the returned pointer and not with the old
 * one.
 */
#pragma once
/// The operators that compute a value from one or two operands by type: + - * / %, & | ^ ~,
/// << >>, the orderings, negation and unary plus. Each is a named function node over the methods
/// `Impl` of its `Overloads` type, declared in a fixed order that decides ties in binding; the
/// chosen overload's result type is the node's static type.
#include "interpreter/FunctionNodes.h"

namespace zb::interpreter {

/// The registered `<Class>.Overloads` type of an operator class, with its `Impl` methods.
Type OverloadsType(const char* className);

// Declares only the shared shape. Each class listed below also needs a constructor, ToString and
// Finalize in the source file, and an entry of the same name in its tables. ClassName returns the
// same spelling as the lookup key, so renaming a class means renaming its table entry too. The
// macro is undefined again after the list, which keeps its name out of the files that include this
// header.
#define ZB_BINARY_OPERATOR(Class, Precedence)                                                                          \
    class Class : public TwoArgFunctionNode {                                                                          \
    public:                                                                                                            \
        Class(Node* child1, Node* child2);                                                                             \
        const char* ClassName() const override                                                                         \
        {                                                                                                              \
            return #Class;                                                                                             \
        }                                                                                                              \
        std::string ToString() const override;                                                                         \
        Node* Finalize() override;                                                                                     \
        int OperatorPrecedence() const override                                                                        \
        {                                                                                                              \
            return Precedence;                                                                                         \
        }                                                                                                              \
    };

// A higher number binds more tightly, in the order of C#: the unary operators have 12, then come *
// / % with 11, + and - with 10, shifts with 9 and orderings with 8. In a + b * c the product, with
// 11, is therefore the operand of the sum, with 10. The bitwise operators rank below the
// orderings, & before ^ before |, so a & b < c means a & (b < c).
ZB_BINARY_OPERATOR(AddNode, 10)
ZB_BINARY_OPERATOR(SubtractNode, 10)
ZB_BINARY_OPERATOR(MultiplyNode, 11)
ZB_BINARY_OPERATOR(DivideNode, 11)
ZB_BINARY_OPERATOR(ModuloNode, 11)
ZB_BINARY_OPERATOR(LeftShiftNode, 9)
ZB_BINARY_OPERATOR(RightShiftNode, 9)
ZB_BINARY_OPERATOR(GreaterThanNode, 8)
ZB_BINARY_OPERATOR(GreaterThanOrEqualToNode, 8)
ZB_BINARY_OPERATOR(LessThanNode, 8)
ZB_BINARY_OPERATOR(LessThanOrEqualToNode, 8)
ZB_BINARY_OPERATOR(BitwiseAndNode, 6)
ZB_BINARY_OPERATOR(BitwiseXorNode, 5)
ZB_BINARY_OPERATOR(BitwiseOrNode, 4)
#undef ZB_BINARY_OPERATOR

#define ZB_UNARY_OPERATOR(Class)                                                                                       \
    class Class : public OneArgFunctionNode {                                                                          \
    public:                                                                                                            \
        explicit Class(Node* child);                                                                                   \
        const char* ClassName() const override                                                                         \
        {                                                                                                              \
            return #Class;                                                                                             \
        }                                                                                                              \
        std::string ToString() const override;                                                                         \
        Node* Finalize() override;                                                                                     \
        int OperatorPrecedence() const override                                                                        \
        {                                                                                                              \
            return 12;                                                                                                 \
        }                                                                                                              \
    };

ZB_UNARY_OPERATOR(NegateNode)
ZB_UNARY_OPERATOR(PositiveNode)
ZB_UNARY_OPERATOR(BitwiseNotNode)
#undef ZB_UNARY_OPERATOR

} // namespace zb::interpreter
