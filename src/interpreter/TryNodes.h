#pragma once
/// throw, throw; and the handlers try/catch, try/finally and try/catch/finally. Exceptions travel
/// through the tree as C++ exceptions (ScriptError), not as an unwinding mode. A finally part runs
/// with the travelling return, break or continue set aside and carries on with it afterwards;
/// a finally part that yields keeps what it must raise or carry on with across the suspension.
#include "interpreter/ControlFlowNodes.h"

namespace zb::interpreter {

class ThrowNode : public UnaryNode {
public:
    explicit ThrowNode(Node* exceptionChild);
    const char* ClassName() const override { return "ThrowNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

class ThrowConstantNode : public ConstantNode {
public:
    explicit ThrowConstantNode(Value e);
    const char* ClassName() const override { return "ThrowConstantNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

class RethrowNode : public ReadLocalVariableNode {
public:
    RethrowNode();
    const char* ClassName() const override { return "RethrowNode"; }
    std::string ToString() const override { return "throw;\n"; }
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

class TryCatchNode : public BinaryNode {
public:
    TryCatchNode(Node* child, Node* catchBlockChild, Type exceptionType, const std::string& exceptionName);
    /// Takes a catch part as it stands; `definition` is the catch variable's declaration or null.
    TryCatchNode(Node* child, Node* catchPart, Type exceptionType, DefineLocalVariableNode* definition);
    const char* ClassName() const override { return "TryCatchNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;

    Type _exceptionType;
    DefineLocalVariableNode* _exceptionVariableDefinitionNode;
};

class TryFinallyNode : public BinaryNode {
public:
    TryFinallyNode(Node* child, Node* finallyBlockChild);
    const char* ClassName() const override { return "TryFinallyNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
};

class TryCatchFinallyNode : public TernaryNode {
public:
    TryCatchFinallyNode(Node* child, Node* catchBlockChild, Node* finallyBlockChild, Type exceptionType,
                        const std::string& exceptionName);
    const char* ClassName() const override { return "TryCatchFinallyNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;

    Type _exceptionType;
    DefineLocalVariableNode* _exceptionVariableDefinitionNode;
};

} // namespace zb::interpreter
