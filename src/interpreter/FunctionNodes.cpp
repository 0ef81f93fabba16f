/*
 * Binds function nodes to a host function and runs the call once their children have values.
 * Constructors either bind at once, from a method or a delegate, or just store a type and a name
 * that Finalize resolves after the children are finalized, because the lookup needs their static
 * types. Evaluate then collects the child values and goes through a direct C++ form, a registered
 * method or a delegate. When a child yields, the values already computed go onto the context's
 * resume stack, and the next Evaluate takes them back instead of running those children twice.
 * Direct forms live in one table shared by all nodes.
 */
#include "interpreter/FunctionNodes.h"

#include <typeinfo>
#include <unordered_map>

#include "framework/reflection/DelegateFactory.h"
#include "framework/reflection/MethodMatching.h"
#include "framework/reflection/ValueConversion.h"
#include "interpreter/ControlFlowNodes.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"

namespace zb::interpreter {
namespace {

// The table is a function-local static, so it is constructed on first use and a registration made
// during static initialization finds it ready.
std::unordered_map<const MethodInfo*, DirectCall>& DirectCalls()
{
    static std::unordered_map<const MethodInfo*, DirectCall> calls;
    return calls;
}

// Gives the short name for messages, with one level of nesting: a type Inner declared in Outer
// becomes "Outer.Inner". The namespace is left out, and a null type gives "null".
std::string TypeNameForError(Type type)
{
    if (!type)
        return "null";
    return type->declaring ? type->declaring->name + "." + type->name : type->name;
}

// Indexed by arity, 0 to 4, so the order of the rows matters to InitFunc.
const char* kFuncTexts[] = {
    "func must be convertible to Func<object>. was: ",
    "func must be convertible to Func<object,object>. was: ",
    "func must be convertible to Func<object,object,object>. was: ",
    "func must be convertible to Func<object,object,object,object>. was: ",
    "func must be convertible to Func<object,object,object,object,object>. was: ",
};

// Looks the method up by name and argument types and raises an invalid-operation error when
// nothing fits, so callers may use the result without a null check. With no argument types, args
// keeps its default state instead of receiving an empty list.
const MethodInfo* FindMethod(const std::vector<Type>& argTypes, Type classDefiningMethod, const std::string& name,
                             bool hasTarget)
{
    ReflectionUtil::ArgTypes args;
    if (!argTypes.empty())
        args = argTypes;
    const MethodInfo* found =
        ReflectionUtil::PossiblyOpenGetMethodMatchingNameAndArgs(classDefiningMethod, name, args, hasTarget);
    if (found)
        return found;
    std::string text;
    if (argTypes.empty())
        text = "Method \"" + name + "()\"" + (hasTarget ? " (non-static)" : " (static)");
    else
        text = "Method \"" + name + "(" + SharedNodeFunctions::TypesToDisplayString(argTypes) + ")\"" +
               (hasTarget ? " (non-static)" : " (static or open)");
    Throw(ErrorKind::InvalidOperation, text + " was not found in type " + TypeNameForError(classDefiningMethod) + ".");
}

// Reads the static types in child order. A named function child learns its type only when it is
// bound, so the children must be finalized before this is called.
std::vector<Type> ChildTypes(const Node& node)
{
    std::vector<Type> types;
    for (int i = 0; i < node.ChildCount(); ++i)
        types.push_back(node.Child(i)->_valueType);
    return types;
}

} // namespace

// The returned pointer refers to the map's own element. An unordered_map keeps elements in place
// when it grows, so nodes can hold the pointer while more methods are registered.
const DirectCall* FindDirectCall(const MethodInfo* method)
{
    auto& calls = DirectCalls();
    auto it = calls.find(method);
    return it == calls.end() ? nullptr : &it->second;
}

// Registering a method again overwrites the entry in place, which nodes already bound to it will
// see. A node bound before the first registration keeps its null pointer and goes on using the
// general call.
void RegisterDirectCall(const MethodInfo* method, DirectCall call)
{
    DirectCalls()[method] = call;
}

// Tries the direct form first, then the method, then the delegate. A direct form that has no
// two-argument function is called with one argument, so args must hold as many values as that form
// reads.
Value BoundFunction::Call(std::vector<Value>& args) const
{
    if (direct) {
        if (direct->two)
            return direct->two(args[0], args[1]);
        return direct->one(args[0]);
    }
    if (method) {
        // Arguments whose runtime type is not exactly the parameter type are converted in place,
        // which changes the caller's vector. For example, an int given for a double parameter is
        // cast first. The loop stops at the shorter of the two lists.
        for (size_t i = 0; i < args.size() && i < method->parameters.size(); ++i)
            if (ReflectionUtil::RuntimeType(args[i]) != method->parameters[i])
                args[i] = ReflectionUtil::CastToType(args[i], method->parameters[i]);
        // A target that is not an object, such as the empty one of a static method, is passed as a
        // null receiver.
        return method->invoke(target.Kind() == ValueKind::Object ? target.Object().get() : nullptr, args);
    }
    return ReflectionUtil::Invoke(_func, args);
}

// Only records what to look up. The node stays unbound and its value type is not set here, because
// the overload depends on child types that are settled in Finalize.
void FunctionNodeBase::InitNamed(Node& self, Type staticClassDefiningMethod, std::string methodName,
                                 uint32_t pureFunction)
{
    _fn._classDefiningMethod = staticClassDefiningMethod;
    _fn._funcName = std::move(methodName);
    // The mask can only clear purity flags, never set them: flags 3 with mask 1 leave 1.
    self._pure &= pureFunction;
}

// The method is already chosen, so the result type is known from construction on and BindIfNeeded
// has nothing left to do. The defining class stays null, and GetInfo reports it that way.
void FunctionNodeBase::BindMethod(Node& self, const MethodInfo* method, uint32_t pureFunction, Value target)
{
    if (!method)
        Throw(ErrorKind::ArgumentNull, "Method cannot be null.", "method");
    _fn.method = method;
    _fn.target = std::move(target);
    _fn.direct = FindDirectCall(method);
    _fn._funcName = method->name;
    _fn.bound = true;
    self._valueType = method->result;
    self._pure &= pureFunction;
}

// Accepts a delegate that has something to call. The parameter count is compared with arity only
// if the delegate knows its method; otherwise the count goes unchecked and the node's value type
// is left as it was.
void FunctionNodeBase::InitFunc(Node& self, Value func, std::string functionName, uint32_t pureFunction, int arity)
{
    auto* d = func.Kind() == ValueKind::Delegate ? func.As<std::shared_ptr<DelegateValue>>().get() : nullptr;
    bool fits = d && d->call && (!d->method || int(d->method->parameters.size()) == arity);
    if (!fits)
        Throw(ErrorKind::Argument, kFuncTexts[arity] + SharedNodeFunctions::ValueText(func), "func");
    _fn._func = func;
    // A name given by the caller wins; the method's own name is used only when that name is empty.
    _fn._funcName = functionName.empty() && d->method ? d->method->name : functionName;
    _fn.bound = true;
    if (d->method)
        self._valueType = d->method->result;
    self._pure &= pureFunction;
}

// Needs finalized children, since their static types select the overload. The bound flag makes a
// second call harmless and skips nodes that were built from a method or a delegate.
void FunctionNodeBase::BindIfNeeded(Node& self)
{
    if (_fn.bound)
        return;
    const MethodInfo* method = FindMethod(ChildTypes(self), _fn._classDefiningMethod, _fn._funcName, false);
    _fn.method = method;
    _fn.direct = FindDirectCall(method);
    _fn._funcName = method->name;
    _fn.bound = true;
    self._valueType = method->result;
}

// Builds text such as "Max(a, b)" from the function name and the children's own text.
std::string FunctionNodeBase::CallText(const Node& self) const
{
    std::string text = _fn._funcName + "(";
    for (int i = 0; i < self.ChildCount(); ++i) {
        if (i)
            text += ", ";
        text += self.Child(i)->ToString();
    }
    return text + ")";
}

// --- the five classes ---

#define ZB_FUNCTION_CTORS(Class, Base, Params, Args)                                                                   \
    Class::Class(Params Type staticClassDefiningMethod, std::string methodName, uint32_t pureFunction) : Base(Args)    \
    {                                                                                                                  \
        InitNamed(*this, staticClassDefiningMethod, std::move(methodName), pureFunction);                              \
    }                                                                                                                  \
    Class::Class(Params const MethodInfo* method, uint32_t pureFunction, Value target) : Base(Args)                    \
    {                                                                                                                  \
        BindMethod(*this, method, pureFunction, std::move(target));                                                    \
    }

// Stands for a comma inside a macro argument. A plain comma would split the argument in two; this
// one is expanded only after the arguments have been separated.
#define ZB_COMMA ,

ZeroArgFunctionNode::ZeroArgFunctionNode(Type staticClassDefiningMethod, std::string methodName, uint32_t pureFunction)
{
    InitNamed(*this, staticClassDefiningMethod, std::move(methodName), pureFunction);
}
ZeroArgFunctionNode::ZeroArgFunctionNode(const MethodInfo* method, uint32_t pureFunction, Value target)
{
    BindMethod(*this, method, pureFunction, std::move(target));
}
ZeroArgFunctionNode::ZeroArgFunctionNode(Value func, std::string functionName, uint32_t pureFunction)
{
    InitFunc(*this, std::move(func), std::move(functionName), pureFunction, 0);
}
// The third argument ends with a comma because the macro places it directly before the remaining
// constructor parameters.
ZB_FUNCTION_CTORS(OneArgFunctionNode, UnaryNode, Node* child ZB_COMMA, child)
OneArgFunctionNode::OneArgFunctionNode(Node* child, Value func, std::string functionName, uint32_t pureFunction)
    : UnaryNode(child)
{
    InitFunc(*this, std::move(func), std::move(functionName), pureFunction, 1);
}
ZB_FUNCTION_CTORS(TwoArgFunctionNode, BinaryNode, Node* child1 ZB_COMMA Node* child2 ZB_COMMA, child1 ZB_COMMA child2)
TwoArgFunctionNode::TwoArgFunctionNode(Node* child1, Node* child2, Value func, std::string functionName,
                                       uint32_t pureFunction)
    : BinaryNode(child1, child2)
{
    InitFunc(*this, std::move(func), std::move(functionName), pureFunction, 2);
}
ZB_FUNCTION_CTORS(ThreeArgFunctionNode, TernaryNode, Node* child1 ZB_COMMA Node* child2 ZB_COMMA Node* child3 ZB_COMMA,
                  child1 ZB_COMMA child2 ZB_COMMA child3)
ThreeArgFunctionNode::ThreeArgFunctionNode(Node* child1, Node* child2, Node* child3, Value func,
                                           std::string functionName, uint32_t pureFunction)
    : TernaryNode(child1, child2, child3)
{
    InitFunc(*this, std::move(func), std::move(functionName), pureFunction, 3);
}

namespace {
// Names the vector type for the braced list, which make_unique could not deduce by itself.
std::vector<Node*> Four(Node* a, Node* b, Node* c, Node* d)
{
    return {a, b, c, d};
}
} // namespace

// The temporary vector is destroyed once the NaryNode constructor has finished, so the base has to
// take the child pointers out of it during construction and must not keep its address.
FourArgFunctionNode::FourArgFunctionNode(Node* child1, Node* child2, Node* child3, Node* child4,
                                         Type staticClassDefiningMethod, std::string methodName, uint32_t pureFunction)
    : NaryNode(std::make_unique<std::vector<Node*>>(Four(child1, child2, child3, child4)).get())
{
    InitNamed(*this, staticClassDefiningMethod, std::move(methodName), pureFunction);
}
FourArgFunctionNode::FourArgFunctionNode(Node* child1, Node* child2, Node* child3, Node* child4,
                                         const MethodInfo* method, uint32_t pureFunction, Value target)
    : NaryNode(std::make_unique<std::vector<Node*>>(Four(child1, child2, child3, child4)).get())
{
    BindMethod(*this, method, pureFunction, std::move(target));
}
FourArgFunctionNode::FourArgFunctionNode(Node* child1, Node* child2, Node* child3, Node* child4, Value func,
                                         std::string functionName, uint32_t pureFunction)
    : NaryNode(std::make_unique<std::vector<Node*>>(Four(child1, child2, child3, child4)).get())
{
    InitFunc(*this, std::move(func), std::move(functionName), pureFunction, 4);
}

// Finalize must keep this order: children first, as binding reads their types, then binding, then
// FinalizeSelf, whose result may be a different node that the caller has to use. CanThrow leaves
// the host function out when interpretedOnly is set, so then only what Node::CanThrow finds
// counts.
#define ZB_FUNCTION_COMMON(Class)                                                                                      \
    std::string Class::ToString() const                                                                                \
    {                                                                                                                  \
        return CallText(*this);                                                                                        \
    }                                                                                                                  \
    Node* Class::Finalize()                                                                                            \
    {                                                                                                                  \
        FinalizeChildren();                                                                                            \
        BindIfNeeded(*this);                                                                                           \
        return FinalizeSelf();                                                                                         \
    }                                                                                                                  \
    bool Class::CanThrow(Type type, bool interpretedOnly) const                                                        \
    {                                                                                                                  \
        if (Node::CanThrow(type, interpretedOnly))                                                                     \
            return true;                                                                                               \
        return !interpretedOnly && _fn.CanThrow();                                                                     \
    }

ZB_FUNCTION_COMMON(OneArgFunctionNode)

bool DirectOperand::Set(Node* child)
{
    // Both pointers are cleared first so that a repeated Finalize cannot keep an operand from an
    // earlier child.
    constant = nullptr;
    local = nullptr;
    // The typeid test demands the exact class, because a derived node could evaluate differently
    // from a plain read. The stored pointer leads into the child node, so it is valid only as long
    // as that child lives.
    if (auto* c = dynamic_cast<ConstantNode*>(child); c && typeid(*c) == typeid(ConstantNode))
        constant = &c->_value;
    else if (auto* r = dynamic_cast<ReadLocalVariableNode*>(child); r && typeid(*r) == typeid(ReadLocalVariableNode))
        local = &r->_varRef;
    return constant || local;
}

// May be called only after Set returned true; otherwise both pointers are null. The result refers
// to the constant or the variable itself, not to a copy.
const Value& DirectOperand::Get(ExecutionContext& context) const
{
    return constant ? *constant : local->ReadRef(context);
}

std::string TwoArgFunctionNode::ToString() const
{
    return CallText(*this);
}

// Besides binding, this decides which shortcut Evaluate may take. The choice is made after
// FinalizeSelf, and only if this node remains in the tree.
Node* TwoArgFunctionNode::Finalize()
{
    FinalizeChildren();
    BindIfNeeded(*this);
    Node* result = FinalizeSelf();
    if (result == this) {
        bool first = _direct1.Set(_child1);
        bool second = _direct2.Set(_child2);
        bool direct = _fn.direct && _fn.direct->two;
        _inPlace = first && second && direct;
        // With x + y * 2, the first operand is a variable and the second a computation. Reading x
        // after the second operand gives the same value only because that operand has no side
        // effects, and no saved state is needed because it cannot unwind.
        _firstInPlace = first && !second && direct && !_child2->HasSideEffects() && !_child2->CanUnwind();
    }
    return result;
}

bool TwoArgFunctionNode::CanThrow(Type type, bool interpretedOnly) const
{
    if (Node::CanThrow(type, interpretedOnly))
        return true;
    return !interpretedOnly && _fn.CanThrow();
}

ZB_FUNCTION_COMMON(ThreeArgFunctionNode)
ZB_FUNCTION_COMMON(FourArgFunctionNode)

std::string ZeroArgFunctionNode::ToString() const
{
    return _fn._funcName + "()";
}
Node* ZeroArgFunctionNode::Finalize()
{
    BindIfNeeded(*this);
    return FinalizeSelf();
}
bool ZeroArgFunctionNode::CanThrow(Type, bool interpretedOnly) const
{
    return !interpretedOnly && _fn.CanThrow();
}

// With no children there is nothing to unwind or resume, so the context is not used.
Value ZeroArgFunctionNode::Evaluate(ExecutionContext&)
{
    std::vector<Value> args;
    return _fn.Call(args);
}

Value OneArgFunctionNode::Evaluate(ExecutionContext& context)
{
    Value a = _child->Evaluate(context);
    // A return passes the child's value upward; other unwinding gives the default value. No step
    // is saved, since a resumed run has just this one child to enter again.
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? a : _defaultReturnValue;
    if (_fn.direct)
        return _fn.direct->one(a);
    std::vector<Value> args{std::move(a)};
    return _fn.Call(args);
}

Value TwoArgFunctionNode::Evaluate(ExecutionContext& context)
{
    // The shortcuts apply only when no run is being resumed. With entries on the resume stack, the
    // general path below must take its own step off first.
    if (context._resumeStack.empty()) {
        if (_inPlace)
            return _fn.direct->two(_direct1.Get(context), _direct2.Get(context));
        if (_firstInPlace) {
            Value b = _child2->Evaluate(context);
            return _fn.direct->two(_direct1.Get(context), b);
        }
    }
    // Step -1 means a fresh start, 0 that the first child was interrupted, and 1 that the second
    // was.
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    Value a;
    // The first operand had finished before the interruption, so its saved value is taken back.
    // Evaluating it again would repeat its side effects: in A() + B(), a yield inside B must not
    // run A twice.
    if (step >= 1) {
        a = context.PopValue();
    } else {
        a = _child1->Evaluate(context);
        if (context.IsUnwinding())
            return HandleUnwind(std::move(a), context, Value(int32_t(0)));
    }
    Value b = _child2->Evaluate(context);
    // The first value is handed over together with step 1, so that it can be restored when the run
    // resumes.
    if (context.IsUnwinding())
        return HandleUnwind(std::move(b), context, Value(int32_t(1)), std::move(a));
    if (_fn.direct)
        return _fn.direct->two(a, b);
    std::vector<Value> args{std::move(a), std::move(b)};
    return _fn.Call(args);
}

namespace {

/// The n-argument protocol: the step is the interrupted child, on top of the values before it.
Value EvaluateChildren(Node& node, ExecutionContext& context, std::vector<Value>& values)
{
    int n = node.ChildCount();
    int step = context.PopStep(-1);
    values.assign(size_t(n), Value());
    // Takes the values back from index 0 upward, the reverse of the order in which they were
    // pushed.
    for (int i = 0; i < step; ++i)
        values[size_t(i)] = context.PopValue();
    for (int i = std::max(step, 0); i < n; ++i) {
        values[size_t(i)] = node.Child(i)->Evaluate(context);
        if (context.IsUnwinding()) {
            // Only a yield is resumed later, so only a yield saves state. If child 2 yields, value
            // 1, value 0 and step 2 are pushed; the next run pops 2, then value 0, then value 1,
            // and continues with child 2.
            if (context._unwinding == UnwindMode::Yield) {
                for (int k = i - 1; k >= 0; --k)
                    context._resumeStack.push_back(values[size_t(k)]);
                context._resumeStack.push_back(Value(int32_t(i)));
            }
            return context._unwinding == UnwindMode::Return ? values[size_t(i)] : node._defaultReturnValue;
        }
    }
    // A placeholder for normal completion. Callers check IsUnwinding and then use the filled
    // vector, not this result.
    return Value::Marker();
}

} // namespace

// The argument list is complete only when nothing is unwinding, so that check must come before the
// call.
Value ThreeArgFunctionNode::Evaluate(ExecutionContext& context)
{
    std::vector<Value> args;
    Value early = EvaluateChildren(*this, context, args);
    if (context.IsUnwinding())
        return early;
    return _fn.Call(args);
}

Value FourArgFunctionNode::Evaluate(ExecutionContext& context)
{
    std::vector<Value> args;
    Value early = EvaluateChildren(*this, context, args);
    if (context.IsUnwinding())
        return early;
    return _fn.Call(args);
}

// Keeps the order of the nodes. The entries must not be null, and each type is read as it stands
// at the time of the call.
std::vector<Type> FunctionNodeHelper::GetArgumentTypes(const std::vector<Node*>& arguments)
{
    std::vector<Type> types;
    for (Node* n : arguments)
        types.push_back(n->_valueType);
    return types;
}

// The cast goes sideways from Node to an interface that does not derive from it, so it has to be
// dynamic. A null node or another kind of node gives false and resets both outputs, leaving no
// stale values.
bool FunctionNodeHelper::GetNodeFunctionInfo(const Node* functionNode, std::string& funcName, Type& definingClass)
{
    if (auto* f = dynamic_cast<const IFunctionNode*>(functionNode)) {
        f->GetInfo(funcName, definingClass);
        return true;
    }
    funcName.clear();
    definingClass = nullptr;
    return false;
}

} // namespace zb::interpreter
