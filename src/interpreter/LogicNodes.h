#pragma once
/// The operators whose meaning needs no overload binding: == and != by value, the short-cut && and
/// ||, !, the explicit cast, `as`, `is`, and a conversion to a type computed at run time. A cast is
/// also what other nodes put in front of a child whose value must have a given type (conditions,
/// the collection of a loop, a thrown value).
#include "interpreter/Node.h"

namespace zb::interpreter {

/// Value equality as the platform defines it: numbers of one type and value (an int 1 is not a long
/// 1; NaN equals NaN), decimals by value, texts by content, other objects by identity.
bool ValuesEqual(const Value& a, const Value& b);
/// Whether a value of static type `t` can be walked by a loop over a collection.
bool IsEnumerableType(Type t);

class EqualToNode : public BinaryNode {
public:
    EqualToNode(Node* child1, Node* child2);
    const char* ClassName() const override { return "EqualToNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    int OperatorPrecedence() const override { return 7; }

protected:
    bool Compare(ExecutionContext& context, Value& early);
};

class NotEqualToNode : public EqualToNode {
public:
    using EqualToNode::EqualToNode;
    const char* ClassName() const override { return "NotEqualToNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
};

class LogicalAndNode : public BinaryNode {
public:
    LogicalAndNode(Node* child1, Node* child2);
    const char* ClassName() const override { return "LogicalAndNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    int OperatorPrecedence() const override { return 3; }
};

class LogicalOrNode : public BinaryNode {
public:
    LogicalOrNode(Node* child1, Node* child2);
    const char* ClassName() const override { return "LogicalOrNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    int OperatorPrecedence() const override { return 2; }
};

class LogicalNotNode : public UnaryNode {
public:
    explicit LogicalNotNode(Node* child);
    const char* ClassName() const override { return "LogicalNotNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    int OperatorPrecedence() const override { return 12; }
};

class CastNode : public UnaryNode {
public:
    CastNode(Node* child, Type castToType);
    const char* ClassName() const override { return "CastNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

class LenientCastNode : public UnaryNode {
public:
    LenientCastNode(Node* child, Type castToType);
    const char* ClassName() const override { return "LenientCastNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
};

class IsTypeNode : public UnaryNode {
public:
    IsTypeNode(Node* child, Type type);
    const char* ClassName() const override { return "IsTypeNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    int OperatorPrecedence() const override { return 7; }

    Type _checkType;
};

class DynamicConvertNode : public BinaryNode {
public:
    DynamicConvertNode(Node* valueChild, Node* typeChild);
    const char* ClassName() const override { return "DynamicConvertNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

/// The value converted to a type as a cast does it; false when the conversion refuses it.
bool ConvertForCast(Value& value, Type type);

} // namespace zb::interpreter
