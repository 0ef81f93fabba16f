#pragma once
/// Local variables live on the context's stack of values. A declaration is a node whose only
/// child is the variable's scope: entering it pushes one slot, leaving it pops the slot (but not
/// while the run is suspended by a yield). A use holds a LocalVariableReference, which finalization
/// binds to its declaration by walking up the tree; the binding is the slot's distance from the
/// top of the stack, so a run looks nothing up by name.
#include <string>

#include "interpreter/Node.h"

namespace zb::interpreter {

class DefineLocalVariableNode;

struct LocalVariableReference {
    static constexpr int SkipAssignment = -777;

    LocalVariableReference() = default;
    static LocalVariableReference FromDeclaration(DefineLocalVariableNode* variable);
    static LocalVariableReference FromName(const std::string& variableName);

    bool IsValid() const { return !_name.empty() || _localVariable; }
    bool IsAssignmentSkipped() const { return _localIndexFromStackTop == SkipAssignment; }
    Type VariableType() const;

    void Bind(Node* user);
    Value Read(ExecutionContext& context) const { return ReadRef(context); }
    /// The slot itself; valid until the stack of locals changes.
    const Value& ReadRef(ExecutionContext& context) const
    {
        size_t n = context._locals.size();
        size_t slot = n - size_t(_localIndexFromStackTop);
        if (_localIndexFromStackTop > 0 && slot < n) [[likely]]
            return context._locals[slot];
        ReadFailed();
    }
    Value Write(Value value, ExecutionContext& context) const;
    /// Write without the value as a result (a statement's assignment).
    void Store(Value& value, ExecutionContext& context) const;
    bool AssignCanThrow(Type type, bool interpretedOnly, Type assigningTypeFilter) const;
    std::string ToString() const;
    static DefineLocalVariableNode* Find(const std::string& localVariableName, Node* node);

    int _localIndexFromStackTop = 0;
    DefineLocalVariableNode* _localVariable = nullptr;
    std::string _name;

private:
    [[noreturn]] void ReadFailed() const;
};

class DefineLocalVariableNode : public UnaryNode {
public:
    DefineLocalVariableNode(Node* child, std::string name, Type variableType);
    const char* ClassName() const override { return "DefineLocalVariableNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;

    Type _variableType;
    std::string _name;
    Value _defaultVariableValue;
    /// The value kind that the declared type stores as it stands (NoValue when none does).
    ValueKind _exactKind = ValueKind::NoValue;
    bool _holdsAnything = false;
};

class ReadLocalVariableNode : public NullaryNode {
public:
    explicit ReadLocalVariableNode(LocalVariableReference variable);
    const char* ClassName() const override { return "ReadLocalVariableNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;

    LocalVariableReference _varRef;
};

class WriteLocalVariableNode : public UnaryNode {
public:
    WriteLocalVariableNode(Node* child, LocalVariableReference variable, bool isExpression);
    const char* ClassName() const override { return "WriteLocalVariableNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
    int OperatorPrecedence() const override { return 0; }

    LocalVariableReference _varRef;

protected:
    std::string Wrap(const std::string& text) const;
};

class WriteLocalVariableAndEvaluateToOldValueNode : public WriteLocalVariableNode {
public:
    using WriteLocalVariableNode::WriteLocalVariableNode;
    const char* ClassName() const override { return "WriteLocalVariableAndEvaluateToOldValueNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
};

/// ++x, --x, x++ and x-- built from reads, writes and an addition or subtraction of the int 1.
/// They build in the current owner (NodeOwner::Scope).
namespace PreIncrementNode {
Node* Create(const LocalVariableReference& variable, bool isExpression);
}
namespace PreDecrementNode {
Node* Create(const LocalVariableReference& variable, bool isExpression);
}
namespace PostIncrementNode {
Node* Create(const LocalVariableReference& variable, bool isExpression);
}
namespace PostDecrementNode {
Node* Create(const LocalVariableReference& variable, bool isExpression);
}

} // namespace zb::interpreter
