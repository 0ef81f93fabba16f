#pragma once
/// A compiled script is a tree of nodes owned by one NodeOwner, which the compiled function and
/// every run that yielded share. A tree is built, finalized once (FinalizeRoot binds, simplifies and
/// folds constants) and then only read: all run state lives in an ExecutionContext, so a tree can
/// run again and again.
///
/// Evaluation is a recursive walk. Return, break, continue, yield return and yield break are not
/// exceptions but a mode of the context that each node checks after evaluating a child. A yield
/// suspends the whole run: every node on the path from the yield to the root pushes where it was
/// onto the resume stack (only while yielding, first datum on top); the next step evaluates the
/// root again and each node on that path pops its data and goes straight back to where it was.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/reflection/TypeInfo.h"
#include "framework/reflection/Value.h"
#include "framework/routines/Routine.h"

namespace zb::interpreter {

using Type = const TypeInfo*;

/// What a subtree does not do (the first group), plus meta flags.
namespace Pure {
enum : uint32_t {
    None = 0,
    Read = 1,
    Write = 2,
    Return = 8,
    Break = 16,
    Continue = 32,
    Yield = 64,
    YieldBreak = 128,
    Unwind = 248,
    Full = 7675,
    Valid = 256,
    Finalized = 512,
    Expression = 1024,
    Statement = 2048,
    RunNext = 4096,
    MetaFlags = 7936,
    DefaultMetaFlags = 7424,
    UninheritableFlags = 7680,
    ConstantMask = 251,
    DoesMask = 250
};
}

enum class UnwindMode : uint8_t { NotUnwinding, Return, Break, Continue, Yield, YieldBreak };
const char* UnwindModeName(UnwindMode mode);

/// Helpers over the context's lists.
namespace ListExtensions {
/// The last element, removed; `emptyValue` when the list is empty.
template <class T>
T Pop(std::vector<T>& list, T emptyValue)
{
    if (list.empty())
        return emptyValue;
    T last = std::move(list.back());
    list.pop_back();
    return last;
}
/// Removes the elements from `firstIndexToRemove` to the end.
template <class T>
void Truncate(std::vector<T>& list, size_t firstIndexToRemove)
{
    if (firstIndexToRemove < list.size())
        list.resize(firstIndexToRemove);
}
} // namespace ListExtensions

class ExecutionContext {
public:
    static constexpr float DefaultRuntimeLoopTimeout = 1.0f;
    static constexpr float DefaultCompiletimeLoopTimeout = 0.1f;

    /// A pooled context, or a new one. Pool and contexts belong to one thread at a time.
    static ExecutionContext* Create();
    /// Resets the context and puts it back into the pool.
    void Dispose();
    static void Destroy(ExecutionContext*& context);

    Value Return(Value value)
    {
        Unwind(UnwindMode::Return);
        return value;
    }
    Value Break()
    {
        Unwind(UnwindMode::Break);
        return Value();
    }
    Value Continue()
    {
        Unwind(UnwindMode::Continue);
        return Value();
    }
    Value YieldBreak()
    {
        Unwind(UnwindMode::YieldBreak);
        return Value();
    }
    Value Yield(Value value)
    {
        Unwind(UnwindMode::Yield);
        _currentlyYielding = std::move(value);
        return Value();
    }
    void StopUnwinding(UnwindMode mode)
    {
        if (_unwinding == mode)
            _unwinding = UnwindMode::NotUnwinding;
    }
    bool IsUnwinding() const { return _unwinding != UnwindMode::NotUnwinding; }

    /// Pops the top of the resume stack as a step number, or `fresh` when the stack is empty.
    int PopStep(int fresh);
    Value PopValue();

    UnwindMode _unwinding = UnwindMode::NotUnwinding;
    std::vector<Value> _locals;
    std::vector<Value> _pendingLocalValues;
    std::vector<Value> _resumeStack;
    Value _currentlyYielding;
    float _loopTimeout = DefaultRuntimeLoopTimeout;
    static constexpr double kNoDeadline = 1e300;
    /// When the outermost running loop's time is up (loop clock seconds): an inner loop stops then
    /// too, so that the limit holds however long one pass of the outer loop takes.
    double _loopDeadline = kNoDeadline;

    /// Values shared by every run; nothing in the interpreter reads or writes them.
    struct GlobalContext {
        static std::unordered_map<std::string, Value>& _globals();
    };

private:
    ExecutionContext();
    void Unwind(UnwindMode mode);
    friend struct ContextPool;
};

class Node;

/// Holds every node of one compiled script. Nodes refer to each other by plain pointers; a node
/// that finalization replaced stays owned (discarded) until the owner goes.
class NodeOwner : public std::enable_shared_from_this<NodeOwner> {
public:
    NodeOwner() = default;
    NodeOwner(const NodeOwner&) = delete;
    NodeOwner& operator=(const NodeOwner&) = delete;
    ~NodeOwner();

    template <class T, class... A>
    T* New(A&&... args)
    {
        Scope scope(this);
        auto node = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = node.get();
        _nodes.push_back(std::move(node));
        return raw;
    }
    size_t Count() const { return _nodes.size(); }
    /// The owner whose New is building a node on this thread; nodes take it from here.
    static NodeOwner* Current();

    /// Makes an owner the current one on this thread for as long as the scope lives.
    struct Scope {
        explicit Scope(NodeOwner* owner);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
        NodeOwner* previous;
    };

private:
    std::vector<std::unique_ptr<Node>> _nodes;
};

class Node {
public:
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    virtual std::string ToString() const = 0;
    virtual Value Evaluate(ExecutionContext& context) = 0;
    /// Binds and simplifies; returns this node or the node that takes its place.
    virtual Node* Finalize();
    /// Whether evaluating the subtree may raise an exception that a handler for `type` catches.
    /// With `interpretedOnly` only what the script itself raises counts.
    virtual bool CanThrow(Type type, bool interpretedOnly) const;
    virtual int OperatorPrecedence() const { return 9999; }
    /// The class name, for messages.
    virtual const char* ClassName() const = 0;

    virtual int ChildCount() const { return 0; }
    virtual Node*& ChildSlot(int index);
    Node* Child(int index) const { return const_cast<Node*>(this)->ChildSlot(index); }

    Type UnwindReturnValueType() const;
    template <class T>
    bool HasNodeOfType() const
    {
        if (dynamic_cast<const T*>(this))
            return true;
        for (int i = 0; i < ChildCount(); ++i)
            if (Child(i) && Child(i)->HasNodeOfType<T>())
                return true;
        return false;
    }
    template <class T>
    void GatherNodes(std::vector<T*>& list)
    {
        if (auto* t = dynamic_cast<T*>(this))
            list.push_back(t);
        for (int i = 0; i < ChildCount(); ++i)
            if (Child(i))
                Child(i)->GatherNodes(list);
    }
    template <class T>
    void GatherNodesUpward(std::vector<T*>& list)
    {
        for (Node* n = this; n; n = n->_parent)
            if (auto* t = dynamic_cast<T*>(n))
                list.push_back(t);
    }

    Node* FinalizeRoot();
    void FinalizeChild(Node*& child);
    Value CompileTimeEvaluate();
    /// Evaluates a finalized tree; the result, or a coroutine handle value when the script yielded.
    Value Run();
    /// A function that runs this finalized tree on each call (and keeps its owner alive).
    class ScriptFunction ToAction();
    std::string ToStringAfter(const Node* prevOperator) const;
    std::string ToStringBefore(const Node* nextOperator) const;

    Value HandleUnwind(Value lastResult, ExecutionContext& context) const;
    Value HandleUnwind(Value lastResult, ExecutionContext& context, Value d1) const;
    Value HandleUnwind(Value lastResult, ExecutionContext& context, Value d1, Value d2) const;
    Value HandleUnwind(Value lastResult, ExecutionContext& context, Value d1, Value d2, Value d3) const;
    Value HandleUnwind(Value lastResult, ExecutionContext& context, Value d1, Value d2, Value d3, Value d4) const;

    bool Has(uint32_t bits) const { return (_pure & bits) == bits; }
    void SetFlag(uint32_t bit, bool on) { _pure = on ? (_pure | bit) : (_pure & ~bit); }
    bool IsDeterministic() const { return Has(Pure::Read); }
    void SetDeterministic(bool on) { SetFlag(Pure::Read, on); }
    bool HasSideEffects() const { return !Has(Pure::Write); }
    void SetHasSideEffects(bool on) { SetFlag(Pure::Write, !on); }
    bool CanUnwind() const { return (_pure & Pure::Unwind) != Pure::Unwind; }
    bool IsConstant() const { return Has(Pure::ConstantMask); }
    bool DoesAnything() const;
    bool IsValid() const { return Has(Pure::Valid); }
    void SetValid(bool on) { SetFlag(Pure::Valid, on); }
    bool IsExpression() const { return Has(Pure::Expression); }
    void SetExpression(bool on) { SetFlag(Pure::Expression, on); }
    bool IsStatement() const { return Has(Pure::Statement); }
    void SetStatement(bool on) { SetFlag(Pure::Statement, on); }
    bool CanRunNext() const { return Has(Pure::RunNext); }
    void SetRunNext(bool on) { SetFlag(Pure::RunNext, on); }
    bool IsFinalized() const { return Has(Pure::Finalized); }

    uint32_t _pure = Pure::Full;
    /// Levels of the subtree as it was built (a leaf is 1); the parser refuses deep trees by it.
    uint32_t _depth = 1;
    Type _valueType;
    Node* _parent = nullptr;
    Value _defaultReturnValue;
    NodeOwner* _owner;

protected:
    /// Narrows this node's flags by a child's and parents it (the unary, binary, ternary rule).
    void Adopt(Node* child);
    void FinalizeChildren();
    /// The base behaviour: checks validity, folds a constant subtree, sets the default value.
    Node* FinalizeSelf();
    virtual void Discard();
    template <class T, class... A>
    T* New(A&&... args)
    {
        return _owner->New<T>(std::forward<A>(args)...);
    }
    Value HandleUnwindData(Value lastResult, ExecutionContext& context, Value* data, int count) const;

    friend class NodeOwner;
};

/// The compiled function: runs the tree on each call and keeps its nodes alive.
class ScriptFunction {
public:
    ScriptFunction() = default;
    ScriptFunction(std::shared_ptr<NodeOwner> owner, Node* root) : _owner(std::move(owner)), _root(root) {}
    /// Runs the script: its result, or a coroutine handle value when it yielded. Null for no tree.
    Value operator()() const;
    Node* Root() const { return _root; }

private:
    std::shared_ptr<NodeOwner> _owner;
    Node* _root = nullptr;
};

/// Evaluates a finalized tree as the caller's step function would: pass `owner` to keep the nodes
/// alive while a suspended run continues.
Value RunTree(Node* root, std::shared_ptr<NodeOwner> owner);

class NullaryNode : public Node {};

class UnaryNode : public Node {
public:
    explicit UnaryNode(Node* child);
    int ChildCount() const override { return 1; }
    Node*& ChildSlot(int) override { return _child; }
    Node* _child;

protected:
    void Discard() override;
};

class BinaryNode : public Node {
public:
    BinaryNode(Node* child1, Node* child2);
    int ChildCount() const override { return 2; }
    Node*& ChildSlot(int index) override { return index == 0 ? _child1 : _child2; }
    Node* _child1;
    Node* _child2;

protected:
    void Discard() override;
};

class TernaryNode : public Node {
public:
    TernaryNode(Node* child1, Node* child2, Node* child3);
    int ChildCount() const override { return 3; }
    Node*& ChildSlot(int index) override { return index == 0 ? _child1 : index == 1 ? _child2 : _child3; }
    Node* _child1;
    Node* _child2;
    Node* _child3;

protected:
    void Discard() override;
};

class NaryNode : public Node {
public:
    explicit NaryNode(const std::vector<Node*>* children);
    int ChildCount() const override { return int(_children.size()); }
    Node*& ChildSlot(int index) override { return _children[size_t(index)]; }
    std::vector<Node*> _children;

protected:
    void Discard() override;
};

/// Marks a method body: a return inside stops here. Nothing builds it from text.
class MethodScopeNode : public UnaryNode {
public:
    explicit MethodScopeNode(Node* child);
    const char* ClassName() const override { return "MethodScopeNode"; }
    std::string ToString() const override;
    Value Evaluate(ExecutionContext& context) override;
};

namespace ParseTree {
/// Finalizes the root; an error becomes a node that raises it. Nothing calls it.
Node* PrepareParseTree(Node* rootNode);
} // namespace ParseTree

/// Whether a handler for `catcher` catches an error of type `thrown`.
bool Catches(Type catcher, Type thrown);
/// The seconds of the loop guard's clock (the installed clock's steady seconds).
double LoopClockSeconds();

} // namespace zb::interpreter
