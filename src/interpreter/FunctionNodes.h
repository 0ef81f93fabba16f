#pragma once
/// Function nodes evaluate zero to four children and pass their values to a host function. The
/// function is a registered method given at construction, a ready delegate value, or only named
/// (a defining type and a method name): then finalization picks the public method of that name
/// that best fits the children's static types. The operators of OperatorNodes.h are named
/// function nodes over their `Overloads` types; their overloads also carry a direct C++ form, which
/// evaluation calls without building an argument list.
#include <string>
#include <vector>

#include "interpreter/Node.h"

namespace zb::interpreter {

/// The direct form of an operator overload: typed arguments read straight from the values.
struct DirectCall {
    Value (*one)(const Value&) = nullptr;
    Value (*two)(const Value&, const Value&) = nullptr;
    bool canThrow = false; ///< whether the operation itself may raise an error
};

/// The direct form registered for a method, or null.
const DirectCall* FindDirectCall(const MethodInfo* method);
void RegisterDirectCall(const MethodInfo* method, DirectCall call);

class IFunctionNode {
public:
    virtual ~IFunctionNode() = default;
    virtual void GetInfo(std::string& funcName, Type& definingClass) const = 0;
};

/// What every function node keeps: the bound function and how it was named.
struct BoundFunction {
    const MethodInfo* method = nullptr; ///< bound method, when bound from one
    Value target;                       ///< receiver of an instance method
    Value _func;                        ///< a ready delegate value
    const DirectCall* direct = nullptr;
    std::string _funcName;
    Type _classDefiningMethod = nullptr;
    bool bound = false;

    Value Call(std::vector<Value>& args) const;
    bool CanThrow() const { return direct ? direct->canThrow : true; }
};

/// Shared binding logic of the five classes.
class FunctionNodeBase : public IFunctionNode {
public:
    void GetInfo(std::string& funcName, Type& definingClass) const override
    {
        funcName = _fn._funcName;
        definingClass = _fn._classDefiningMethod;
    }

    BoundFunction _fn;

protected:
    void InitNamed(Node& self, Type staticClassDefiningMethod, std::string methodName, uint32_t pureFunction);
    void BindMethod(Node& self, const MethodInfo* method, uint32_t pureFunction, Value target);
    void InitFunc(Node& self, Value func, std::string functionName, uint32_t pureFunction, int arity);
    void BindIfNeeded(Node& self);
    std::string CallText(const Node& self) const;
};

class ZeroArgFunctionNode : public NullaryNode, public FunctionNodeBase {
public:
    ZeroArgFunctionNode(Type staticClassDefiningMethod, std::string methodName, uint32_t pureFunction);
    ZeroArgFunctionNode(const MethodInfo* method, uint32_t pureFunction, Value target);
    ZeroArgFunctionNode(Value func, std::string functionName, uint32_t pureFunction);
    const char* ClassName() const override { return "ZeroArgFunctionNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

class OneArgFunctionNode : public UnaryNode, public FunctionNodeBase {
public:
    OneArgFunctionNode(Node* child, Type staticClassDefiningMethod, std::string methodName, uint32_t pureFunction);
    OneArgFunctionNode(Node* child, const MethodInfo* method, uint32_t pureFunction, Value target);
    OneArgFunctionNode(Node* child, Value func, std::string functionName, uint32_t pureFunction);
    const char* ClassName() const override { return "OneArgFunctionNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

struct LocalVariableReference;

/// An operand that evaluation can read in place: a constant or a local variable.
struct DirectOperand {
    const Value* constant = nullptr;
    const LocalVariableReference* local = nullptr;
    bool Set(Node* child);
    const Value& Get(ExecutionContext& context) const;
};

class TwoArgFunctionNode : public BinaryNode, public FunctionNodeBase {
public:
    TwoArgFunctionNode(Node* child1, Node* child2, Type staticClassDefiningMethod, std::string methodName,
                       uint32_t pureFunction);
    TwoArgFunctionNode(Node* child1, Node* child2, const MethodInfo* method, uint32_t pureFunction, Value target);
    TwoArgFunctionNode(Node* child1, Node* child2, Value func, std::string functionName, uint32_t pureFunction);
    const char* ClassName() const override { return "TwoArgFunctionNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;

private:
    /// Both operands read in place and a direct overload: no value is copied before the call.
    DirectOperand _direct1, _direct2;
    bool _inPlace = false;
    /// The first operand read in place after the second, which changes nothing and cannot unwind.
    bool _firstInPlace = false;
};

class ThreeArgFunctionNode : public TernaryNode, public FunctionNodeBase {
public:
    ThreeArgFunctionNode(Node* child1, Node* child2, Node* child3, Type staticClassDefiningMethod,
                         std::string methodName, uint32_t pureFunction);
    ThreeArgFunctionNode(Node* child1, Node* child2, Node* child3, const MethodInfo* method, uint32_t pureFunction,
                         Value target);
    ThreeArgFunctionNode(Node* child1, Node* child2, Node* child3, Value func, std::string functionName,
                         uint32_t pureFunction);
    const char* ClassName() const override { return "ThreeArgFunctionNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

class FourArgFunctionNode : public NaryNode, public FunctionNodeBase {
public:
    FourArgFunctionNode(Node* child1, Node* child2, Node* child3, Node* child4, Type staticClassDefiningMethod,
                        std::string methodName, uint32_t pureFunction);
    FourArgFunctionNode(Node* child1, Node* child2, Node* child3, Node* child4, const MethodInfo* method,
                        uint32_t pureFunction, Value target);
    FourArgFunctionNode(Node* child1, Node* child2, Node* child3, Node* child4, Value func, std::string functionName,
                        uint32_t pureFunction);
    const char* ClassName() const override { return "FourArgFunctionNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
    Node* Finalize() override;
    bool CanThrow(Type type, bool interpretedOnly) const override;
};

namespace FunctionNodeHelper {
std::vector<Type> GetArgumentTypes(const std::vector<Node*>& arguments);
bool GetNodeFunctionInfo(const Node* functionNode, std::string& funcName, Type& definingClass);
} // namespace FunctionNodeHelper

} // namespace zb::interpreter
