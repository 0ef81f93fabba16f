/*
 * Runs compiled scripts as node trees: finalizing rewrites a tree until it is stable, then
 * evaluation walks it with all run state in a pooled context. Constructors narrow each node's
 * flags by its children's, and finalization relies on those flags to decide what can be folded
 * into a constant. RunTree takes a context, evaluates the root and returns the context, unless the
 * script yielded. In that case a coroutine takes over the context and re-evaluates the root at
 * each step, guided by the resume stack. A tree must be finalized before it runs, and its owner
 * must outlive every run.
 */
#include "interpreter/Node.h"

#include <algorithm>

#include <unordered_map>

#include "framework/reflection/ValueConversion.h"
#include "framework/routines/CoroutineMgr.h"
#include "interpreter/ControlFlowNodes.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/TryNodes.h"
#include "platform/Clock.h"

namespace zb::interpreter {

const char* UnwindModeName(UnwindMode mode)
{
    switch (mode) {
    case UnwindMode::NotUnwinding:
        return "NotUnwinding";
    case UnwindMode::Return:
        return "Return";
    case UnwindMode::Break:
        return "Break";
    case UnwindMode::Continue:
        return "Continue";
    case UnwindMode::Yield:
        return "Yield";
    case UnwindMode::YieldBreak:
        return "YieldBreak";
    }
    return "?";
}

double LoopClockSeconds()
{
    return Clock::Current().SteadySeconds();
}

bool Catches(Type catcher, Type thrown)
{
    return catcher && thrown && catcher->IsAssignableFrom(thrown);
}

// --- execution contexts ---

struct ContextPool {
    // Contexts at rest belong to this list; one that is handed out belongs to its caller until
    // Dispose puts it back.
    std::vector<std::unique_ptr<ExecutionContext>> free;
    static ContextPool& Get()
    {
        static ContextPool pool;
        return pool;
    }
    static ExecutionContext* Make() { return new ExecutionContext(); }
};

ExecutionContext::ExecutionContext()
{
    _locals.reserve(4);
    _pendingLocalValues.reserve(1);
}

ExecutionContext* ExecutionContext::Create()
{
    auto& pool = ContextPool::Get().free;
    if (pool.empty())
        return ContextPool::Make();
    // Ownership leaves the pool here, so each context taken must be given back exactly once, on
    // error paths too.
    ExecutionContext* context = pool.back().release();
    pool.pop_back();
    return context;
}

void ExecutionContext::Dispose()
{
    // Everything a run can change is reset here, since Create hands a pooled context out as it is.
    // A field added to the context needs its reset here as well. Clearing the vectors keeps their
    // capacity for the next run.
    _unwinding = UnwindMode::NotUnwinding;
    _locals.clear();
    _pendingLocalValues.clear();
    _resumeStack.clear();
    _currentlyYielding = Value();
    _loopTimeout = DefaultRuntimeLoopTimeout;
    _loopDeadline = kNoDeadline;
    ContextPool::Get().free.emplace_back(this);
}

// Nulls the caller's pointer, so a second call through the same variable does nothing.
// ContextLease depends on that to release only once.
void ExecutionContext::Destroy(ExecutionContext*& context)
{
    if (context)
        context->Dispose();
    context = nullptr;
}

void ExecutionContext::Unwind(UnwindMode mode)
{
    if (mode == UnwindMode::NotUnwinding)
        Throw(ErrorKind::Argument, "It is invalid to call Unwind with \"NotUnwinding\" mode.", "unwindMode");
    // Only one mode can be active at a time. A node that ran on after a child had started to
    // unwind, and then unwound itself, would end up here.
    if (_unwinding != UnwindMode::NotUnwinding)
        Throw(ErrorKind::InvalidOperation, std::string("It is invalid to call ") + UnwindModeName(mode) +
                                               " while already unwinding from a " + UnwindModeName(_unwinding));
    _unwinding = mode;
}

// Tells a resumed node from a fresh one: with 2 on top, PopStep(0) gives 2 and the node jumps back
// to step 2; with an empty stack it gives 0. A top value that is not an int32 is still removed,
// and `fresh` is returned.
int ExecutionContext::PopStep(int fresh)
{
    Value top = ListExtensions::Pop(_resumeStack, Value(int32_t(fresh)));
    return top.Is<int32_t>() ? top.As<int32_t>() : fresh;
}

Value ExecutionContext::PopValue()
{
    return ListExtensions::Pop(_resumeStack, Value());
}

std::unordered_map<std::string, Value>& ExecutionContext::GlobalContext::_globals()
{
    static std::unordered_map<std::string, Value> globals;
    return globals;
}

// --- owner ---

namespace {
// Set only while a Scope lives, which is how a node's constructor finds its owner without a
// parameter.
thread_local NodeOwner* tCurrentOwner = nullptr;
}

// Defined here because destroying the node list needs the complete Node type, which the header
// declares only after NodeOwner.
NodeOwner::~NodeOwner() = default;

NodeOwner* NodeOwner::Current()
{
    return tCurrentOwner;
}

NodeOwner::Scope::Scope(NodeOwner* owner) : previous(tCurrentOwner)
{
    tCurrentOwner = owner;
}

NodeOwner::Scope::~Scope()
{
    // Restoring the previous owner instead of null lets New calls nest, as when a node's
    // constructor builds another node.
    tCurrentOwner = previous;
}

// --- nodes ---

Node::Node() : _valueType(InterpreterTypes::Get().object), _owner(NodeOwner::Current())
{
    if (!_owner)
        throw std::logic_error("nodes are made by NodeOwner::New");
}

Node*& Node::ChildSlot(int)
{
    throw std::logic_error("this node has no children");
}

Type Node::UnwindReturnValueType() const
{
    // The Return bit says that the subtree never returns: then no value leaves it by a return.
    return Has(Pure::Return) ? InterpreterTypes::Get().voidType : _valueType;
}

// A subtree that only reads changing state does nothing by this test, because the mask leaves out
// the Read bit. One that may throw counts as doing something even without side effects.
bool Node::DoesAnything() const
{
    return (_pure & Pure::DoesMask) != Pure::DoesMask || CanThrow(InterpreterTypes::Get().exception, true);
}

// The base only asks the children, so a leaf answers false. A node that raises errors of its own
// has to override this.
bool Node::CanThrow(Type type, bool interpretedOnly) const
{
    for (int i = 0; i < ChildCount(); ++i)
        if (Child(i) && Child(i)->CanThrow(type, interpretedOnly))
            return true;
    return false;
}

void Node::Adopt(Node* child)
{
    // A bit stays set only if the child has it too: one child that may yield clears Yield in all
    // its ancestors as they are built. The uninheritable bits are masked in, so the child cannot
    // clear them. Valid is not among them, so an invalid child makes its parent invalid.
    _pure &= child->_pure | Pure::UninheritableFlags;
    _depth = std::max(_depth, child->_depth + 1);
    child->_parent = this;
}

void Node::Discard()
{
    _parent = nullptr;
    SetValid(false);
    // Only this node's links are cut. The children keep their parent pointers, because the
    // replacement may already have adopted them.
    for (int i = 0; i < ChildCount(); ++i)
        ChildSlot(i) = nullptr;
}

Node* Node::Finalize()
{
    // Children go first, so that this node folds and checks what they have become.
    FinalizeChildren();
    return FinalizeSelf();
}

void Node::FinalizeChildren()
{
    for (int i = 0; i < ChildCount(); ++i)
        FinalizeChild(ChildSlot(i));
}

Node* Node::FinalizeSelf()
{
    if (!IsValid())
        Throw(ErrorKind::InvalidOperation,
              std::string("Finalize is being called on an invalid node (e.g. after calling Discard)... ") +
                  ClassName());
    if (IsConstant()) {
        // When nothing in the subtree can throw, an exception during folding is unexpected and is
        // passed on.
        if (!CanThrow(InterpreterTypes::Get().exception, false))
            return New<ConstantNode>(CompileTimeEvaluate());
        // A constant subtree that fails to evaluate stays as it is, so its error is raised only if
        // the script really reaches it.
        try {
            Value folded = CompileTimeEvaluate();
            return New<ConstantNode>(std::move(folded));
        } catch (...) {
        }
    }
    const auto& types = InterpreterTypes::Get();
    // HandleUnwindData returns this while unwinding, so a parent expecting a value type gets one
    // of that type and not an empty value.
    if (_valueType && _valueType != types.voidType && _valueType->IsValueType())
        _defaultReturnValue = ReflectionUtil::DefaultValue(_valueType);
    else
        _defaultReturnValue = Value();
    SetFlag(Pure::Finalized, true);
    return this;
}

namespace {
constexpr int kMaxFinalizeRounds = 10001;
}

// Finalizes the slot until a node returns itself (or null, which means the same). If A returns B,
// B is finalized in the next round and ends the loop by returning B. A node that returns its own
// child therefore has that child finalized again, so Finalize must bear repeated calls.
void Node::FinalizeChild(Node*& child)
{
    for (int round = 0; round < kMaxFinalizeRounds; ++round) {
        Node* old = child;
        Node* result = old->Finalize();
        if (!result)
            result = old;
        child = result;
        if (result == old)
            return;
        result->_parent = this;
        old->Discard();
    }
    Throw(ErrorKind::Exception, "Infinite loop while finalizing node: " + child->ToString());
}

Node* Node::FinalizeRoot()
{
    // Any node of the tree may be the starting point. The root itself can be replaced, so callers
    // must go on with the returned node.
    Node* slot = this;
    while (slot->_parent)
        slot = slot->_parent;
    for (int round = 0; round < kMaxFinalizeRounds; ++round) {
        Node* old = slot;
        Node* result = old->Finalize();
        if (!result)
            result = old;
        slot = result;
        if (result == old)
            return slot;
        result->_parent = nullptr;
        old->Discard();
    }
    Throw(ErrorKind::Exception, "Infinite loop while finalizing node: " + slot->ToString());
}

Value Node::CompileTimeEvaluate()
{
    ExecutionContext* context = ExecutionContext::Create();
    // Folding gets 0.1 for its loop limit instead of the 1.0 of a normal run, so a constant loop
    // cannot hold up compilation for long.
    context->_loopTimeout = ExecutionContext::DefaultCompiletimeLoopTimeout;
    try {
        Value result = Evaluate(*context);
        ExecutionContext::Destroy(context);
        return result;
    } catch (...) {
        ExecutionContext::Destroy(context);
        throw;
    }
}

std::string Node::ToStringAfter(const Node* prevOperator) const
{
    // Only a strictly lower precedence needs parentheses: a node of precedence 2 beside an
    // operator of 3 is wrapped, one of 3 is not. The default of 9999 keeps other nodes bare.
    if (prevOperator && OperatorPrecedence() < prevOperator->OperatorPrecedence())
        return "(" + ToString() + ")";
    return ToString();
}

std::string Node::ToStringBefore(const Node* nextOperator) const
{
    return ToStringAfter(nextOperator);
}

Value Node::HandleUnwindData(Value lastResult, ExecutionContext& context, Value* data, int count) const
{
    // Pushed in reverse so that the first datum ends on top: for (2, list) the list goes first,
    // then 2, and the resumed node pops its step and then the list. Inner nodes push before outer
    // ones, which matches the resume, where the root pops first. A node must pop exactly what it
    // pushed, or every node below it reads the wrong data.
    if (context._unwinding == UnwindMode::Yield)
        for (int i = count - 1; i >= 0; --i)
            context._resumeStack.push_back(std::move(data[i]));
    // Only a return carries a value upward; the other modes give the node's default.
    if (context._unwinding == UnwindMode::Return)
        return lastResult;
    return _defaultReturnValue;
}

Value Node::HandleUnwind(Value lastResult, ExecutionContext& context) const
{
    // Pushes nothing even on a yield, so the node must be able to find its way back to the
    // yielding child without stored data.
    return HandleUnwindData(std::move(lastResult), context, nullptr, 0);
}

Value Node::HandleUnwind(Value lastResult, ExecutionContext& context, Value d1) const
{
    Value data[] = {std::move(d1)};
    return HandleUnwindData(std::move(lastResult), context, data, 1);
}

Value Node::HandleUnwind(Value lastResult, ExecutionContext& context, Value d1, Value d2) const
{
    Value data[] = {std::move(d1), std::move(d2)};
    return HandleUnwindData(std::move(lastResult), context, data, 2);
}

Value Node::HandleUnwind(Value lastResult, ExecutionContext& context, Value d1, Value d2, Value d3) const
{
    Value data[] = {std::move(d1), std::move(d2), std::move(d3)};
    return HandleUnwindData(std::move(lastResult), context, data, 3);
}

Value Node::HandleUnwind(Value lastResult, ExecutionContext& context, Value d1, Value d2, Value d3, Value d4) const
{
    Value data[] = {std::move(d1), std::move(d2), std::move(d3), std::move(d4)};
    return HandleUnwindData(std::move(lastResult), context, data, 4);
}

// --- running ---

namespace {

/// Returns the context of a suspended run to the pool once, whichever comes first: the routine's
/// clean-up or the end of its frame.
struct ContextLease {
    ExecutionContext* context;
    explicit ContextLease(ExecutionContext* c) : context(c) {}
    ContextLease(const ContextLease&) = delete;
    ContextLease& operator=(const ContextLease&) = delete;
    ~ContextLease() { Release(); }
    void Release() { ExecutionContext::Destroy(context); }
};

/// Evaluates the root; a run that wants more memory than there is ends in a script error.
Value EvaluateRoot(Node* root, ExecutionContext& context)
{
    // Covers both ways a container can fail to grow: no memory left, or a size above its limit.
    try {
        return root->Evaluate(context);
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemory();
    } catch (const std::length_error&) {
        ThrowOutOfMemory();
    }
}

// Starts after the first evaluation has already yielded, so each pass hands out the pending value
// before evaluating again. The `keepAlive` copy in the frame holds the nodes that `root` points
// into.
Routine DoContinueRunning(std::shared_ptr<NodeOwner> keepAlive, Node* root, std::shared_ptr<ContextLease> lease)
{
    // Covers a routine stopped before its end. The lambda shares the lease, so the context goes
    // back once, whichever side releases first.
    CoroutineMgr::RegisterCleanup(Cleanup([lease] { lease->Release(); }));
    while (true) {
        {
            Value yielded = lease->context->_currentlyYielding;
            if (yielded.Is<float>()) {
                co_yield yielded.As<float>();
            } else if (CoroutineHandle handle = HandleFromValue(yielded); !handle.IsNull()) {
                co_yield handle;
            } else {
                co_yield nullptr;
            }
        }
        ExecutionContext& context = *lease->context;
        context._currentlyYielding = Value();
        // Must come before the evaluation: nodes check the mode after each child and would take
        // the old yield for a new one. The resume stack is left alone, as it leads back to the
        // yield.
        context.StopUnwinding(UnwindMode::Yield);
        Value result = EvaluateRoot(root, context);
        if (context._unwinding != UnwindMode::Yield) {
            CoroutineMgr::SetReturnValue(std::move(result));
            lease->Release();
            co_return;
        }
    }
}

} // namespace

Value RunTree(Node* root, std::shared_ptr<NodeOwner> owner)
{
    if (!root->IsValid())
        Throw(ErrorKind::InvalidOperation,
              std::string("Run is being called on an invalid node (e.g. after calling Discard)... ") +
                  root->ClassName());
    if (!root->IsFinalized())
        Throw(ErrorKind::InvalidOperation,
              "Run is being called on a node that hasn't been Finalized... Code: " + root->ToString());
    ExecutionContext* context = ExecutionContext::Create();
    Value result;
    try {
        result = EvaluateRoot(root, *context);
    } catch (...) {
        ExecutionContext::Destroy(context);
        throw;
    }
    if (context->_unwinding == UnwindMode::Yield) {
        // The lease takes over the context before the coroutine is started, so a failure to start
        // still returns it to the pool.
        auto lease = std::make_shared<ContextLease>(context);
        CoroutineHandle handle = CoroutineMgr::StartCoroutine(DoContinueRunning(std::move(owner), root, lease), 0);
        return Value(std::shared_ptr<Reflected>(std::make_shared<HandleObject>(handle)));
    }
    ExecutionContext::Destroy(context);
    return result;
}

Value Node::Run()
{
    // Gives null when no shared pointer holds the owner; a suspended run then does not keep the
    // nodes alive, and the caller has to.
    return RunTree(this, _owner ? _owner->weak_from_this().lock() : nullptr);
}

ScriptFunction Node::ToAction()
{
    return ScriptFunction(_owner ? _owner->weak_from_this().lock() : nullptr, this);
}

Value ScriptFunction::operator()() const
{
    if (!_root)
        return Value();
    return RunTree(_root, _owner);
}

// --- bases ---

namespace {
[[noreturn]] void NullChild(const char* param)
{
    Throw(ErrorKind::ArgumentNull, "Child node may not be null.", param);
}
// A node has a single parent pointer, and a node in two slots could be replaced and discarded
// through one while the other still refers to it.
void CheckDistinct(Node* a, Node* b)
{
    if (a == b)
        Throw(ErrorKind::Argument, "A single node should not be passed in as multiple child nodes.");
}
} // namespace

UnaryNode::UnaryNode(Node* child) : _child(child)
{
    if (!child)
        NullChild("child");
    Adopt(child);
}

void UnaryNode::Discard()
{
    Node::Discard();
}

BinaryNode::BinaryNode(Node* child1, Node* child2) : _child1(child1), _child2(child2)
{
    if (!child1)
        NullChild("child1");
    if (!child2)
        NullChild("child2");
    CheckDistinct(child1, child2);
    Adopt(child1);
    Adopt(child2);
}

void BinaryNode::Discard()
{
    Node::Discard();
}

TernaryNode::TernaryNode(Node* child1, Node* child2, Node* child3) : _child1(child1), _child2(child2), _child3(child3)
{
    if (!child1)
        NullChild("child1");
    if (!child2)
        NullChild("child2");
    if (!child3)
        NullChild("child3");
    CheckDistinct(child1, child2);
    CheckDistinct(child1, child3);
    CheckDistinct(child2, child3);
    Adopt(child1);
    Adopt(child2);
    Adopt(child3);
}

void TernaryNode::Discard()
{
    Node::Discard();
}

NaryNode::NaryNode(const std::vector<Node*>* children)
{
    if (!children)
        Throw(ErrorKind::ArgumentNull, "Child array may not be null.", "children");
    _children = *children;
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i])
            Throw(ErrorKind::ArgumentNull, "Child node may not be null.", "children[" + std::to_string(i) + "]");
    // The first node that stands again later, with its next place; found in one pass over a map.
    std::unordered_map<const Node*, size_t> first;
    // Keeps the smallest repeated index with its next place. For a, b, b, a it first finds 1 and
    // 2, then 0 and 3, and reports 0 and 3. For a, a, a the pair 0 and 1 stays, because the third
    // is not an improvement.
    size_t bestI = _children.size(), bestJ = 0;
    for (size_t j = 0; j < _children.size(); ++j) {
        auto [it, added] = first.try_emplace(_children[j], j);
        if (!added && it->second < bestI) {
            bestI = it->second;
            bestJ = j;
        }
    }
    if (bestI < _children.size())
        Throw(ErrorKind::Argument, "A single node [" + std::to_string(bestI) +
                                       "] should not be passed in as multiple child nodes [" + std::to_string(bestJ) +
                                       "]. (" + _children[bestI]->ToString() + ")");
    for (Node* child : _children) {
        // Unlike Adopt, nothing is masked in here, so a child without Expression, Statement or
        // RunNext takes that flag from this node too.
        _pure &= child->_pure;
        _depth = std::max(_depth, child->_depth + 1);
        child->_parent = this;
    }
}

void NaryNode::Discard()
{
    _parent = nullptr;
    SetValid(false);
    // Emptying the list also brings ChildCount to 0, so walks over a discarded node do not meet
    // null slots.
    _children.clear();
}

MethodScopeNode::MethodScopeNode(Node* child) : UnaryNode(child)
{
    // Sets the bit again after the child may have cleared it: a return ends here, so the ancestors
    // need not expect one.
    SetFlag(Pure::Return, true);
    SetExpression(false);
}

std::string MethodScopeNode::ToString() const
{
    return _child->ToString();
}

Value MethodScopeNode::Evaluate(ExecutionContext& context)
{
    try {
        Value result = _child->Evaluate(context);
        // Only Return is stopped. A yield goes on upward, and no data is pushed for it, since a
        // resumed scope has nothing to do but evaluate its child again.
        context.StopUnwinding(UnwindMode::Return);
        return result;
    } catch (...) {
        // The context outlives the exception when a node above catches it, and a leftover Return
        // mode would make that node's parents unwind.
        context.StopUnwinding(UnwindMode::Return);
        throw;
    }
}

Node* ParseTree::PrepareParseTree(Node* rootNode)
{
    try {
        return rootNode->FinalizeRoot();
    } catch (...) {
        // The owner keeps replaced nodes too, so `rootNode` can still be read even if finalization
        // replaced it before failing.
        return rootNode->_owner->New<ThrowConstantNode>(
            Value(std::shared_ptr<Reflected>(ScriptException::From(std::current_exception()))));
    }
}

} // namespace zb::interpreter
