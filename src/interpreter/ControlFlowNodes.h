#pragma once
/// Constants, statement sequences and the comma operator, the empty statement, if, if/else and
/// ?:, while, foreach, a builder for for, and break, continue, return and yield. Each follows the
/// unwinding and resume protocol of Node.h and simplifies itself at finalization (constant
/// conditions, empty branches, unreachable statements).
#include <vector>

#include "interpreter/LocalVariableNodes.h"

namespace zb::interpreter {

class ConstantNode : public NullaryNode {
public:
    explicit ConstantNode(Value value);
    const char* ClassName() const override { return "ConstantNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;

    Value _value;
};

class EmptyNode : public NullaryNode {
public:
    EmptyNode();
    const char* ClassName() const override { return "EmptyNode"; }
    std::string ToString() const override { return " "; }
    Value Evaluate(ExecutionContext&) override { return Value(); }
    Node* Finalize() override;
};

class SequenceNode : public NaryNode {
public:
    explicit SequenceNode(const std::vector<Node*>& children) : SequenceNode(false, children) {}
    SequenceNode(bool isCommaOperator, const std::vector<Node*>& children);
    const char* ClassName() const override { return "SequenceNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    int OperatorPrecedence() const override { return -1; }
    /// Adds a statement at the end, as the parser joins statements.
    void Append(Node* child);

    bool _isCommaOperator;
};

namespace CommaNode {
Node* Create(const std::vector<Node*>& children);
}

class IfThenNode : public BinaryNode {
public:
    IfThenNode(Node* child1, Node* child2);
    const char* ClassName() const override { return "IfThenNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
};

class IfThenElseNode : public TernaryNode {
public:
    IfThenElseNode(Node* child1, Node* child2, Node* child3, bool isQuestionColonOperator);
    const char* ClassName() const override { return "IfThenElseNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    int OperatorPrecedence() const override { return _isOperator ? 1 : 9999; }

    bool _isOperator;
};

/// while (condition) body; a loop built for `for` also has a step that runs after each pass of
/// the body, a `continue` included.
class WhileNode : public BinaryNode {
public:
    WhileNode(Node* condition, Node* block);
    const char* ClassName() const override { return "WhileNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
    int ChildCount() const override { return _step ? 3 : 2; }
    Node*& ChildSlot(int index) override { return index == 2 ? _step : BinaryNode::ChildSlot(index); }

    Node* _step = nullptr;

private:
    friend struct ForNode;
    void SetStep(Node* step);
};

struct ForNode {
    /// for (a; b; c) block: a, then a loop over b whose body is the block followed by c.
    static Node* Create(Node* a, Node* b, Node* c, Node* block);
};

class ForEachNode : public BinaryNode {
public:
    ForEachNode(Node* in, Node* block);
    /// The declaration of the loop variable around a new loop.
    static Node* Create(Node* in, Node* block, const std::string& name, Type variableType);
    const char* ClassName() const override { return "ForEachNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;

    LocalVariableReference _varRef;
};

class BreakNode : public NullaryNode {
public:
    BreakNode();
    const char* ClassName() const override { return "BreakNode"; }
    std::string ToString() const override { return "break;\n"; }
    Value Evaluate(ExecutionContext& context) override { return context.Break(); }
};

class ContinueNode : public NullaryNode {
public:
    ContinueNode();
    const char* ClassName() const override { return "ContinueNode"; }
    std::string ToString() const override { return "continue;\n"; }
    Value Evaluate(ExecutionContext& context) override { return context.Continue(); }
};

class ReturnNode : public UnaryNode {
public:
    explicit ReturnNode(Node* child);
    const char* ClassName() const override { return "ReturnNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
};

class ReturnNothingNode : public NullaryNode {
public:
    ReturnNothingNode();
    const char* ClassName() const override { return "ReturnNothingNode"; }
    std::string ToString() const override { return "return;\n"; }
    Value Evaluate(ExecutionContext& context) override { return context.Return(Value()); }
};

class ReturnConstantNode : public ConstantNode {
public:
    explicit ReturnConstantNode(Value value);
    const char* ClassName() const override { return "ReturnConstantNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override { return context.Return(_value); }
};

class YieldReturnNode : public UnaryNode {
public:
    explicit YieldReturnNode(Node* child);
    const char* ClassName() const override { return "YieldReturnNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
};

class YieldReturnConstantNode : public ConstantNode {
public:
    explicit YieldReturnConstantNode(Value value);
    const char* ClassName() const override { return "YieldReturnConstantNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
};

class YieldBreakNode : public NullaryNode {
public:
    YieldBreakNode();
    const char* ClassName() const override { return "YieldBreakNode"; }
    std::string ToString() const override { return "yield break;\n"; }
    Value Evaluate(ExecutionContext& context) override { return context.YieldBreak(); }
};

/// Whether a constant subtree may be evaluated at finalization without raising anything.
bool SafeToFold(const Node* node);
bool AsBool(const Value& value);

} // namespace zb::interpreter
