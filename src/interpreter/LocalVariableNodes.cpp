/*
 * Implements declaring, reading and writing script variables as tree nodes over the context's
 * stack of locals. During finalization each declaration puts itself on a per-thread list of open
 * scopes while its children finalize, and reads and writes below use that list to turn a name or
 * declaration into a distance from the stack top. At run time a declaration pushes its slot before
 * its child runs and cuts the stack back afterwards, so bound distances hold only while pushes and
 * pops mirror the tree. Finalization must therefore come before evaluation. Increments and
 * decrements are assembled from the same read and write nodes.
 */
#include "interpreter/LocalVariableNodes.h"

#include "framework/reflection/ValueConversion.h"
#include "interpreter/ControlFlowNodes.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/OperatorNodes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"

namespace zb::interpreter {
namespace {

// Bounds the walk up the parents in Bind, so that a cycle ends in an error instead of an endless
// loop. A use more than this many steps below its declaration is rejected too.
constexpr int kMaxParentSteps = 100000;

// Picks the value kind that a declared type can store without conversion, for instance Int64 for
// long. Types outside the table, object included, give NoValue, which sends their stores through
// ConvertToType unless the declaration holds anything.
ValueKind ExactKind(Type t)
{
    const auto& types = InterpreterTypes::Get();
    struct Entry {
        Type type;
        ValueKind kind;
    };
    const Entry entries[] = {
        {types.boolType, ValueKind::Bool},       {types.charType, ValueKind::Char},
        {types.sbyteType, ValueKind::Int8},      {types.byteType, ValueKind::UInt8},
        {types.shortType, ValueKind::Int16},     {types.ushortType, ValueKind::UInt16},
        {types.intType, ValueKind::Int32},       {types.uintType, ValueKind::UInt32},
        {types.longType, ValueKind::Int64},      {types.ulongType, ValueKind::UInt64},
        {types.floatType, ValueKind::Float},     {types.doubleType, ValueKind::Double},
        {types.decimalType, ValueKind::Decimal}, {types.stringType, ValueKind::String},
    };
    for (auto& e : entries)
        if (e.type == t)
            return e.kind;
    return ValueKind::NoValue;
}

} // namespace

// The name stays empty until Bind, so the first bind matches this declaration by identity and
// can't be caught by another variable of the same name.
LocalVariableReference LocalVariableReference::FromDeclaration(DefineLocalVariableNode* variable)
{
    if (!variable)
        Throw(ErrorKind::ArgumentNull, "Variable node may not be null.", "variable");
    LocalVariableReference r;
    r._localVariable = variable;
    return r;
}

// Only the name is known here. Bind fills in the declaration, and until then VariableType answers
// object.
LocalVariableReference LocalVariableReference::FromName(const std::string& variableName)
{
    if (variableName.empty())
        Throw(ErrorKind::ArgumentNull, "variableName may not be empty.", "variableName");
    LocalVariableReference r;
    r._name = variableName;
    return r;
}

Type LocalVariableReference::VariableType() const
{
    return _localVariable ? _localVariable->_variableType : InterpreterTypes::Get().object;
}

// Gives the type and name once a declaration is known, such as "int x", and "var x" before that.
// It must cope with an entirely empty reference, because Bind uses it in the error for that case.
std::string LocalVariableReference::ToString() const
{
    std::string name = !_name.empty() ? _name : _localVariable ? _localVariable->_name : std::string();
    if (_localVariable)
        return SharedNodeFunctions::TypeToDisplayString(_localVariable->_variableType) + " " + name;
    return "var " + name;
}

namespace {
/// The definitions whose scopes are being finalized on this thread, outermost first. Finalizing
/// walks the tree from its root, so they are the definitions above whatever binds meanwhile, and
/// binding need not walk up a deep tree node by node.
thread_local std::vector<DefineLocalVariableNode*> t_scopes;

// Keeps a declaration on the list for exactly as long as its children finalize, also when that
// throws. Copying is disabled because a copy would pop a second entry.
struct ScopeFinalizing {
    explicit ScopeFinalizing(DefineLocalVariableNode* d) { t_scopes.push_back(d); }
    ScopeFinalizing(const ScopeFinalizing&) = delete;
    ScopeFinalizing& operator=(const ScopeFinalizing&) = delete;
    ~ScopeFinalizing() { t_scopes.pop_back(); }
};
} // namespace

// Resolves the reference to a distance from the stack top, 1 being the innermost declaration above
// the user. The list of open scopes is tried first; the parent walk covers binding done outside
// such a finalization. Both search from the inside out, so an inner variable hides an outer one
// with the same name.
void LocalVariableReference::Bind(Node* user)
{
    if (_name.empty() && !_localVariable)
        Throw(ErrorKind::InvalidOperation,
              "Bind isn't valid to call without setting _name or _variable first. " + ToString());
    // A declaration that is no longer valid has no slot to point at. The marker makes later writes
    // do nothing and reads fail.
    if (_localVariable && !_localVariable->IsValid()) {
        _localIndexFromStackTop = SkipAssignment;
        return;
    }
    for (size_t i = t_scopes.size(); i-- > 0;) {
        DefineLocalVariableNode* d = t_scopes[i];
        if (d == _localVariable || (!_name.empty() && d->_name == _name)) {
            // With x, y and z open in that order, y sits at i = 1 and gets 3 - 1 = 2, the second
            // slot from the top.
            _localIndexFromStackTop = int(t_scopes.size() - i);
            _localVariable = d;
            _name = d->_name;
            return;
        }
    }
    int count = 0;
    int steps = 0;
    for (Node* n = user;; n = n->_parent) {
        if (steps++ >= kMaxParentSteps)
            Throw(ErrorKind::StackOverflow,
                  "Parse tree is too deep. Maybe there's a cycle due to a wrong node._parent value internally.");
        // The test is on the parent, so the user itself is never taken as its own scope, and
        // reaching the root means that no enclosing declaration matched.
        if (!n->_parent)
            Throw(ErrorKind::InvalidOperation, "Can't access local variable that isn't in scope: " + ToString());
        auto* d = dynamic_cast<DefineLocalVariableNode*>(n->_parent);
        if (!d)
            continue;
        // Counts declarations that don't match as well, since each of them has a slot above the
        // wanted one at run time.
        ++count;
        if (d == _localVariable || (!_name.empty() && d->_name == _name)) {
            _localIndexFromStackTop = count;
            _localVariable = d;
            _name = d->_name;
            return;
        }
    }
}

// Tells the two causes apart by the skip marker. The index in the message helps further: 0 means
// never bound, while a positive one means that the stack held fewer locals than the distance
// needs.
void LocalVariableReference::ReadFailed() const
{
    Throw(ErrorKind::InvalidOperation,
          std::string(IsAssignmentSkipped()
                          ? "An attempt is being made to Read from a variable that got optimized away. "
                          : "Bind needs to be called before Read. ") +
              ToString() + ". _localIndexFromStackTop = " + std::to_string(_localIndexFromStackTop));
}

namespace {

/// Overwrites a number or truth value in place when the slot already holds that kind.
bool AssignScalar(Value& slot, const Value& value)
{
    // The slot's current kind matters, not the declared type: an object variable holding a string
    // can't be overwritten in place by an int and needs a full assignment.
    if (slot.Kind() != value.Kind())
        return false;
    switch (value.Kind()) {
    case ValueKind::Bool:
        slot.As<bool>() = value.As<bool>();
        return true;
    case ValueKind::Int32:
        slot.As<int32_t>() = value.As<int32_t>();
        return true;
    case ValueKind::Int64:
        slot.As<int64_t>() = value.As<int64_t>();
        return true;
    case ValueKind::Double:
        slot.As<double>() = value.As<double>();
        return true;
    case ValueKind::Float:
        slot.As<float>() = value.As<float>();
        return true;
    // Kinds not listed here, even when equal, are left to the caller's move assignment.
    default:
        return false;
    }
}

} // namespace

// Puts the value into the slot, converting it to the declared type where needed. The caller's
// value is used up: it may be converted or moved from, so it must not be read afterwards.
void LocalVariableReference::Store(Value& value, ExecutionContext& context) const
{
    size_t n = context._locals.size();
    // With 5 locals and distance 2 this gives slot 3. A distance of 0 gives 5, and one of 6 wraps
    // round to a huge number; both fail the slot < n test, so a single comparison covers a stack
    // that is too short.
    size_t slot = n - size_t(_localIndexFromStackTop);
    if (_localIndexFromStackTop > 0 && slot < n) {
        const DefineLocalVariableNode& d = *_localVariable;
        // The fast path: an object variable takes any value, and a value of the declared type's
        // own kind needs no conversion.
        if (d._holdsAnything || value.Kind() == d._exactKind) {
            if (!AssignScalar(context._locals[slot], value))
                context._locals[slot] = std::move(value);
            return;
        }
        // Conversion works on the value in place, so a copy is kept to report what was really
        // assigned.
        Value original = value;
        if (ReflectionUtil::ConvertToType(value, d._variableType)) {
            context._locals[slot] = std::move(value);
            return;
        }
        Type source = ReflectionUtil::RuntimeType(original);
        Throw(ErrorKind::InvalidCast,
              "unable to convert " + SharedNodeFunctions::ValueText(original) + "(" +
                  (source ? SharedNodeFunctions::ToSourceString(MakeTypeValue(source)) : "null") + ") to " +
                  d._variableType->FullName());
    }
    // Tested only after the slot check has failed, which keeps the usual path short. The marker is
    // negative and so can't pass that check.
    if (IsAssignmentSkipped())
        return;
    Throw(ErrorKind::InvalidOperation, "Bind needs to be called before Write. " + ToString() +
                                           ". _localIndexFromStackTop = " + std::to_string(_localIndexFromStackTop));
}

// Gives the value of the assignment as an expression. It is read back from the slot, so the caller
// sees it after conversion to the declared type, not as it was passed in.
Value LocalVariableReference::Write(Value value, ExecutionContext& context) const
{
    // There is no slot to read back, so the declared type's default stands in, or an empty value
    // without a declaration.
    if (IsAssignmentSkipped())
        return _localVariable ? _localVariable->_defaultVariableValue : Value();
    Store(value, context);
    return ReadRef(context);
}

// Tells whether a handler for the given type could catch a failed conversion in Store. A null
// assigningTypeFilter means that the source type is unknown, so a failure is assumed possible.
bool LocalVariableReference::AssignCanThrow(Type type, bool interpretedOnly, Type assigningTypeFilter) const
{
    if (!_localVariable)
        Throw(ErrorKind::InvalidOperation, "Bind must be called before calling AssignCanThrow.");
    if (interpretedOnly)
        return false;
    // A conversion that the types allow can still fail for the value (300 into a byte), as a cast can.
    if (assigningTypeFilter && _localVariable->_variableType->IsAssignableFrom(assigningTypeFilter))
        return false;
    return Catches(type, ErrorType(ErrorKind::InvalidCast));
}

// Unlike Bind, the search includes the starting node itself, and it returns null instead of
// throwing when no declaration has the name.
DefineLocalVariableNode* LocalVariableReference::Find(const std::string& localVariableName, Node* node)
{
    for (Node* n = node; n; n = n->_parent)
        if (auto* d = dynamic_cast<DefineLocalVariableNode*>(n); d && d->_name == localVariableName)
            return d;
    return nullptr;
}

// --- declaration ---

DefineLocalVariableNode::DefineLocalVariableNode(Node* child, std::string name, Type variableType)
    : UnaryNode(child),
      _variableType(variableType ? variableType : InterpreterTypes::Get().object),
      _name(name.empty() ? "?" : std::move(name))
{
    if (_variableType == InterpreterTypes::Get().voidType)
        Throw(ErrorKind::ArgumentNull, "Declared variable type may not be void.", "variableType");
    // Other types keep an empty value as their default, so their slots start out that way.
    if (_variableType->IsValueType())
        _defaultVariableValue = ReflectionUtil::DefaultValue(_variableType);
    // Both are worked out once here so that Store can choose its path by comparing a kind instead
    // of looking up types.
    _exactKind = ExactKind(_variableType);
    _holdsAnything = _variableType == InterpreterTypes::Get().object;
    _valueType = child->_valueType;
    SetExpression(false);
}

// Runs the child with one more slot on the stack. The mark is the stack's height before the push:
// with 3 locals it is 3, the slot has index 3, and truncating to 3 drops it along with anything
// left above it.
Value DefineLocalVariableNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    size_t mark;
    if (step < 0) {
        Value start = _defaultVariableValue;
        // A pending value replaces the default as the starting value. It is taken from the back,
        // so of several nested declarations the outermost gets the one added last.
        if (!context._pendingLocalValues.empty()) {
            start = std::move(context._pendingLocalValues.back());
            context._pendingLocalValues.pop_back();
        }
        mark = context._locals.size();
        context._locals.push_back(std::move(start));
    } else {
        // Resuming after a yield: the slot is still on the stack with its value, so pushing again
        // would shift every distance below. Only the saved mark is taken back.
        Value saved = context.PopValue();
        mark = saved.Is<int32_t>() ? size_t(saved.As<int32_t>()) : context._locals.size();
    }
    Value result;
    try {
        result = _child->Evaluate(context);
    } catch (...) {
        // The slot has to go before the exception reaches a handler further out, whose own
        // variables are counted from the stack top.
        if (context._unwinding != UnwindMode::Yield)
            ListExtensions::Truncate(context._locals, mark);
        throw;
    }
    // Saves step 0 and the mark, which the resume branch above reads back. This comes before
    // truncation, because a yield must leave the slot in place.
    if (context.IsUnwinding())
        result = HandleUnwind(std::move(result), context, Value(int32_t(0)), Value(int32_t(mark)));
    // Normal completion and the other kinds of unwinding end the scope here.
    if (context._unwinding != UnwindMode::Yield)
        ListExtensions::Truncate(context._locals, mark);
    return result;
}

// Finalizes the child with this declaration listed as open, then drops the declaration if nothing
// beneath reads a variable.
Node* DefineLocalVariableNode::Finalize()
{
    {
        // The block ends the scope before FinalizeSelf, so the declaration is no longer listed as
        // enclosing when it finalizes itself.
        ScopeFinalizing scope(this);
        FinalizeChildren();
    }
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    // Taken again because finalizing may have replaced the child or settled its type.
    _valueType = _child->_valueType;
    // Looks for a read of any variable, not just this one: if x is declared and only y is read
    // below, the declaration of x stays.
    if (!HasNodeOfType<ReadLocalVariableNode>())
        return _child;
    return this;
}

std::string DefineLocalVariableNode::ToString() const
{
    // When the child is a loop that uses this declaration as its variable, the loop's text stands
    // for both and no separate block is printed.
    if (auto* loop = dynamic_cast<const ForEachNode*>(_child); loop && loop->_varRef._localVariable == this)
        return loop->ToString();
    return SharedNodeFunctions::TypeToDisplayString(_variableType) + " " + _name + "; {\n" +
           SharedNodeFunctions::Indent(_child) + "\n}\n";
}

// --- read and write ---

ReadLocalVariableNode::ReadLocalVariableNode(LocalVariableReference variable) : _varRef(std::move(variable))
{
    // The result depends on the slot's content at the time of the run, not on the node alone.
    SetDeterministic(false);
    SetStatement(false);
}

Value ReadLocalVariableNode::Evaluate(ExecutionContext& context)
{
    return _varRef.Read(context);
}

// Binding comes first because a reference made from a name has no declared type before it.
Node* ReadLocalVariableNode::Finalize()
{
    _varRef.Bind(this);
    _valueType = _varRef.VariableType();
    return FinalizeSelf();
}

std::string ReadLocalVariableNode::ToString() const
{
    return !_varRef._name.empty() ? _varRef._name : _varRef._localVariable ? _varRef._localVariable->_name : "?";
}

WriteLocalVariableNode::WriteLocalVariableNode(Node* child, LocalVariableReference variable, bool isExpression)
    : UnaryNode(child), _varRef(std::move(variable))
{
    SetHasSideEffects(true);
    if (!isExpression)
        SetExpression(false);
}

Value WriteLocalVariableNode::Evaluate(ExecutionContext& context)
{
    Value value = _child->Evaluate(context);
    // A return inside the child carries its value up in place of the assignment, and the variable
    // stays unchanged. No progress is saved here, as the child is the first thing that runs on
    // re-entry.
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? value : _defaultReturnValue;
    if (!IsExpression()) { // nothing reads a statement's value
        _varRef.Store(value, context);
        return Value();
    }
    return _varRef.Write(std::move(value), context);
}

// Finalizes the child before looking at its type, then binds and works out the type of the
// assignment.
Node* WriteLocalVariableNode::Finalize()
{
    FinalizeChildren();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    _varRef.Bind(this);
    // Without a slot only the child's own effects remain, so the child takes this node's place.
    if (_varRef.IsAssignmentSkipped())
        return _child;
    Type declared = _varRef.VariableType();
    // If the variable accepts the child's type, the more exact child type is kept, such as string
    // when writing to an object variable. Otherwise the store converts, and the declared type is
    // the result.
    Type t = declared->IsAssignableFrom(_child->_valueType) ? _child->_valueType : declared;
    // A return inside the child leaves through this node as its value, so that type has to be
    // covered as well.
    _valueType = SharedNodeFunctions::CombineTypes(t, _child->UnwindReturnValueType());
    const auto& types = InterpreterTypes::Get();
    _defaultReturnValue =
        _valueType != types.voidType && _valueType->IsValueType() ? ReflectionUtil::DefaultValue(_valueType) : Value();
    return this;
}

bool WriteLocalVariableNode::CanThrow(Type type, bool interpretedOnly) const
{
    if (_child->CanThrow(type, interpretedOnly))
        return true;
    // AssignCanThrow throws without a declaration, so an unbound write answers for its child only.
    if (!_varRef._localVariable)
        return false;
    return _varRef.AssignCanThrow(type, interpretedOnly, _child->_valueType);
}

std::string WriteLocalVariableNode::Wrap(const std::string& text) const
{
    return IsExpression() ? "(" + text + ")" : text + ";\n";
}

std::string WriteLocalVariableNode::ToString() const
{
    std::string name = !_varRef._name.empty()   ? _varRef._name
                       : _varRef._localVariable ? _varRef._localVariable->_name
                                                : "?";
    return Wrap(name + " = " + _child->ToStringAfter(this));
}

// Yields the value from before the assignment. For x++ with x = 5, 5 is kept, the child computes
// 6, 6 is stored and 5 is returned.
Value WriteLocalVariableAndEvaluateToOldValueNode::Evaluate(ExecutionContext& context)
{
    if (!IsExpression())
        return WriteLocalVariableNode::Evaluate(context);
    // Must be read before the child runs and held as a Value of its own, since the write below
    // changes the slot. A skipped variable has no slot, and reading it would throw.
    Value old = _varRef.IsAssignmentSkipped() ? Value() : _varRef.Read(context);
    Value value = _child->Evaluate(context);
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? value : _defaultReturnValue;
    _varRef.Write(std::move(value), context);
    return old;
}

std::string WriteLocalVariableAndEvaluateToOldValueNode::ToString() const
{
    std::string name = !_varRef._name.empty()   ? _varRef._name
                       : _varRef._localVariable ? _varRef._localVariable->_name
                                                : "?";
    auto* add = dynamic_cast<const AddNode*>(_child);
    auto* sub = dynamic_cast<const SubtractNode*>(_child);
    // The short form needs the int 1 as the right operand. Adding 2, or a 1 of another kind,
    // prints as a plain assignment.
    const Node* one = add ? add->_child2 : sub ? sub->_child2 : nullptr;
    auto* constant = dynamic_cast<const ConstantNode*>(one);
    if (constant && constant->_value.Is<int32_t>() && constant->_value.As<int32_t>() == 1)
        return Wrap(name + (add ? "++" : "--"));
    return WriteLocalVariableNode::ToString();
}

namespace {

// The increment helpers take no owner as a parameter, so one must be current on entry; otherwise
// this throws.
NodeOwner& Owner()
{
    NodeOwner* owner = NodeOwner::Current();
    if (!owner)
        throw std::logic_error("no node owner is current");
    return *owner;
}

// Builds the tree for variable = variable op 1. The read and the write each hold a copy of the
// reference and bind on their own during finalization. The Write type decides whether the
// expression yields the new or the old value.
template <class Write, class Op>
Node* Step(const LocalVariableReference& variable, bool isExpression)
{
    NodeOwner& o = Owner();
    Node* read = o.New<ReadLocalVariableNode>(variable);
    Node* op = o.New<Op>(read, o.New<ConstantNode>(Value(int32_t(1))));
    return o.New<Write>(op, variable, isExpression);
}

} // namespace

// Uses the plain write, so with x = 5 the expression yields 6.
Node* PreIncrementNode::Create(const LocalVariableReference& variable, bool isExpression)
{
    return Step<WriteLocalVariableNode, AddNode>(variable, isExpression);
}
Node* PreDecrementNode::Create(const LocalVariableReference& variable, bool isExpression)
{
    return Step<WriteLocalVariableNode, SubtractNode>(variable, isExpression);
}
// Uses the write that keeps the old value, so with x = 5 the expression yields 5 while x becomes
// 6.
Node* PostIncrementNode::Create(const LocalVariableReference& variable, bool isExpression)
{
    return Step<WriteLocalVariableAndEvaluateToOldValueNode, AddNode>(variable, isExpression);
}
Node* PostDecrementNode::Create(const LocalVariableReference& variable, bool isExpression)
{
    return Step<WriteLocalVariableAndEvaluateToOldValueNode, SubtractNode>(variable, isExpression);
}

} // namespace zb::interpreter
