/*
 * Implements comparison, boolean logic, casts and type tests as tree nodes, together with the
 * value helpers behind them. Casts are checked twice: constructors reject types that don't fit
 * where they can, and evaluation converts the actual value through ConvertForCast. Boolean
 * operators wrap their operands in casts to bool, and finalization removes such casts where the
 * operand's type already fits. Nodes with two operands that can be suspended save a step number
 * and the first operand's value, so that resuming doesn't evaluate it again.
 */
#include "interpreter/LogicNodes.h"

#include <cmath>

#include "framework/reflection/TypeRegistry.h"
#include "framework/reflection/ValueConversion.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"

namespace zb::interpreter {

using SharedNodeFunctions::FullName;
using SharedNodeFunctions::ShortName;
using SharedNodeFunctions::ValueText;

// Compares without converting between kinds, so an int 1 and a long 1 are not equal. Two nulls are
// equal, and a null never equals anything else.
bool ValuesEqual(const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    if (a.Kind() != b.Kind())
        return false;
    switch (a.Kind()) {
    case ValueKind::Float:
        // NaN counts as equal to NaN here, which the language's == on floating-point numbers
        // denies.
        return a.As<float>() == b.As<float>() || (std::isnan(a.As<float>()) && std::isnan(b.As<float>()));
    case ValueKind::Double:
        return a.As<double>() == b.As<double>() || (std::isnan(a.As<double>()) && std::isnan(b.As<double>()));
    case ValueKind::Object: {
        // Objects that stand for a type are compared by that type, so two separate wrappers of the
        // same type are equal. Other objects are equal only when they are the same instance.
        Type ta = TypeFromValue(a);
        if (ta)
            return ta == TypeFromValue(b);
        return a.Object() == b.Object();
    }
    default:
        return a == b;
    }
}

// Decides from the static type alone whether a cast to the enumerable type may be built. Object is
// let through because its content is known only at run time, when ConvertForCast looks at the
// value itself. An unknown (null) type is refused.
bool IsEnumerableType(Type t)
{
    if (!t)
        return false;
    auto& r = TypeRegistry::Get();
    const auto& types = InterpreterTypes::Get();
    return t == types.enumerable || t == types.object || t == types.stringType || t->IsArray() ||
           t == &r.ValueListType() || t == &r.ValueMapType() ||
           (t->genericDefinition &&
            (t->genericDefinition == &r.ListDefinition() || t->genericDefinition == &r.DictionaryDefinition()));
}

// Converts the value in place and reports success. Callers that need the original for an error
// message must copy it first.
bool ConvertForCast(Value& value, Type type)
{
    // There is nothing to convert for the enumerable type: null, lists, maps and strings pass
    // unchanged, and any other value fails.
    if (type == InterpreterTypes::Get().enumerable)
        return value.IsNull() || value.List() || value.Map() || value.String();
    if (ReflectionUtil::RuntimeType(value) == type)
        return true;
    return ReflectionUtil::ConvertToType(value, type);
}

namespace {

// Both cast constructors call this before they use the type for anything else, so the code after
// it can rely on a type that is neither null nor void.
void CheckTarget(Type castToType)
{
    const auto& types = InterpreterTypes::Get();
    if (!castToType)
        Throw(ErrorKind::ArgumentNull, "Casting to \"null\" type is not allowed.", "castToType");
    if (castToType == types.voidType)
        Throw(ErrorKind::Argument, "Casting to \"void\" type is not allowed.", "castToType");
}

// Rejects the interpreter's node type and whatever is assignable to it, so that a script can't get
// hold of tree nodes through a cast.
void CheckNotNode(Type castToType)
{
    if (InterpreterTypes::Get().node->IsAssignableFrom(castToType))
        Throw(ErrorKind::InvalidOperation, "Casting to " + ShortName(castToType) +
                                               " is disallowed in order to avoid internal logic errors. This type "
                                               "shouldn't be exposed to the executing code.");
}

// Null or a value of another kind counts as false instead of failing; an int 1 is false too.
bool AsBool(const Value& v)
{
    return v.Is<bool>() && v.As<bool>();
}

} // namespace

// --- equality ---

EqualToNode::EqualToNode(Node* child1, Node* child2) : BinaryNode(child1, child2)
{
    _valueType = InterpreterTypes::Get().boolType;
    SetStatement(false);
}

// Evaluates both operands for == and !=. If either one unwinds, the value to pass on is put in
// early and the returned bool means nothing, so callers must check IsUnwinding first.
bool EqualToNode::Compare(ExecutionContext& context, Value& early)
{
    // Step -1 is a fresh start, 0 means that the left operand was interrupted and runs again, and
    // 1 means that the left value was saved and only the right operand still has to run.
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    Value left;
    if (step >= 1) {
        left = context.PopValue();
    } else {
        left = _child1->Evaluate(context);
        if (context.IsUnwinding()) {
            early = HandleUnwind(std::move(left), context, Value(int32_t(0)));
            return false;
        }
    }
    Value right = _child2->Evaluate(context);
    if (context.IsUnwinding()) {
        // Saves the left value with step 1, so its side effects don't happen twice on resuming.
        early = HandleUnwind(std::move(right), context, Value(int32_t(1)), std::move(left));
        return false;
    }
    return ValuesEqual(left, right);
}

Value EqualToNode::Evaluate(ExecutionContext& context)
{
    Value early;
    bool equal = Compare(context, early);
    return context.IsUnwinding() ? early : Value(equal);
}

Value NotEqualToNode::Evaluate(ExecutionContext& context)
{
    Value early;
    bool equal = Compare(context, early);
    // Unwinding is checked before negating; otherwise the placeholder false from Compare would
    // come out as true.
    return context.IsUnwinding() ? early : Value(!equal);
}

std::string EqualToNode::ToString() const
{
    return _child1->ToString() + " == " + _child2->ToStringAfter(this);
}

std::string NotEqualToNode::ToString() const
{
    return _child1->ToString() + " != " + _child2->ToStringAfter(this);
}

// --- logic ---

namespace {
// A null child is passed on for the base constructor to deal with. Otherwise a node owner must be
// current, and the cast's constructor throws if the operand's static type can't become bool.
Node* BoolCast(Node* child)
{
    if (!child)
        return child;
    return NodeOwner::Current()->New<CastNode>(child, InterpreterTypes::Get().boolType);
}
} // namespace

LogicalAndNode::LogicalAndNode(Node* child1, Node* child2) : BinaryNode(BoolCast(child1), BoolCast(child2))
{
    SetStatement(false);
}

// The right operand runs only when the left one is true, so its side effects and errors don't
// occur after a false.
Value LogicalAndNode::Evaluate(ExecutionContext& context)
{
    if (!AsBool(_child1->Evaluate(context)))
        return Value(false);
    return Value(AsBool(_child2->Evaluate(context)));
}

std::string LogicalAndNode::ToString() const
{
    return _child1->ToString() + " && " + _child2->ToStringAfter(this);
}

LogicalOrNode::LogicalOrNode(Node* child1, Node* child2) : BinaryNode(BoolCast(child1), BoolCast(child2))
{
    SetStatement(false);
}

// The mirror case of the and: a true left operand settles the result and the right one isn't run.
Value LogicalOrNode::Evaluate(ExecutionContext& context)
{
    if (AsBool(_child1->Evaluate(context)))
        return Value(true);
    return Value(AsBool(_child2->Evaluate(context)));
}

std::string LogicalOrNode::ToString() const
{
    return _child1->ToString() + " || " + _child2->ToStringAfter(this);
}

LogicalNotNode::LogicalNotNode(Node* child) : UnaryNode(BoolCast(child))
{
    SetStatement(false);
}

Value LogicalNotNode::Evaluate(ExecutionContext& context)
{
    return Value(!AsBool(_child->Evaluate(context)));
}

std::string LogicalNotNode::ToString() const
{
    return "!" + _child->ToStringAfter(this);
}

// --- casts ---

CastNode::CastNode(Node* child, Type castToType) : UnaryNode(child)
{
    CheckTarget(castToType);
    Type source = child->_valueType;
    // Fails while the tree is being built if the static types rule the cast out. A cast that
    // passes can still fail for a particular value in Evaluate.
    bool convertible = castToType == InterpreterTypes::Get().enumerable
                           ? IsEnumerableType(source)
                           : ReflectionUtil::CanConvertToType(source, castToType, true);
    if (!convertible)
        Throw(ErrorKind::InvalidCast,
              "cannot cast " + FullName(source) + " (result of " + child->ToString() + ") to " + FullName(castToType));
    CheckNotNode(castToType);
    _valueType = castToType;
    SetStatement(false);
}

Value CastNode::Evaluate(ExecutionContext& context)
{
    Value value = _child->Evaluate(context);
    // A value being returned from inside the child belongs to the return, not to the cast, so it
    // goes up unconverted.
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? value : _defaultReturnValue;
    // ConvertForCast works on the value in place, so the error text needs this copy.
    Value original = value;
    if (ConvertForCast(value, _valueType))
        return value;
    Throw(ErrorKind::InvalidCast, "unable to cast " + ValueText(original) + " (" + FullName(_child->_valueType) +
                                      " result of " + _child->ToString() + ") to " + FullName(_valueType));
}

namespace {
/// A conversion whose operand already has a type it accepts gives way to the operand.
Node* DropNeedlessConversion(UnaryNode& node, Node* finalized)
{
    // If FinalizeSelf has already put another node in this one's place, that result stands.
    if (finalized != &node)
        return finalized;
    return node._valueType->IsAssignableFrom(node._child->_valueType) ? node._child : &node;
}
} // namespace

// The children go first, because whether the cast is needless depends on the child's final type.
Node* CastNode::Finalize()
{
    FinalizeChildren();
    return DropNeedlessConversion(*this, FinalizeSelf());
}

bool CastNode::CanThrow(Type type, bool interpretedOnly) const
{
    if (UnaryNode::CanThrow(type, interpretedOnly))
        return true;
    // A child whose type already fits can't fail the conversion, so only the child's own errors
    // count, and those were asked about above.
    if (interpretedOnly || _valueType->IsAssignableFrom(_child->_valueType))
        return false;
    return Catches(type, ErrorType(ErrorKind::InvalidCast));
}

std::string CastNode::ToString() const
{
    return "(" + ShortName(_valueType) + ")" + _child->ToStringAfter(this);
}

// Skips the check of the static types that CastNode makes, since a conversion that fails is an
// ordinary outcome here and not an error.
LenientCastNode::LenientCastNode(Node* child, Type castToType) : UnaryNode(child)
{
    CheckTarget(castToType);
    CheckNotNode(castToType);
    _valueType = castToType;
    SetStatement(false);
}

Value LenientCastNode::Evaluate(ExecutionContext& context)
{
    Value value = _child->Evaluate(context);
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? value : _defaultReturnValue;
    if (ConvertForCast(value, _valueType))
        return value;
    // A failed conversion gives the target type's default instead of throwing.
    return ReflectionUtil::DefaultValue(_valueType);
}

Node* LenientCastNode::Finalize()
{
    FinalizeChildren();
    return DropNeedlessConversion(*this, FinalizeSelf());
}

std::string LenientCastNode::ToString() const
{
    return _child->ToString() + " as " + ShortName(_valueType);
}

IsTypeNode::IsTypeNode(Node* child, Type type) : UnaryNode(child), _checkType(type)
{
    _valueType = InterpreterTypes::Get().boolType;
    SetStatement(false);
}

Value IsTypeNode::Evaluate(ExecutionContext& context)
{
    Value value = _child->Evaluate(context);
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? value : _defaultReturnValue;
    // Null is an instance of no type, so the answer is false whatever the type is.
    if (value.IsNull() || !_checkType)
        return Value(false);
    // Uses the value's type at run time, not the child's static type, and a type derived from the
    // checked one matches too.
    return Value(_checkType->IsAssignableFrom(ReflectionUtil::RuntimeType(value)));
}

std::string IsTypeNode::ToString() const
{
    return _child->ToString() + " is " + ShortName(_checkType);
}

// Wrapping the type operand in a cast makes a wrongly typed one fail early, where its static type
// shows it. A null operand is passed on unwrapped.
DynamicConvertNode::DynamicConvertNode(Node* valueChild, Node* typeChild)
    : BinaryNode(valueChild, typeChild
                                 ? NodeOwner::Current()->New<CastNode>(typeChild, InterpreterTypes::Get().typeType)
                                 : typeChild)
{
    SetStatement(false);
}

// Evaluates the value first and then the type to convert it to. Steps work as in
// EqualToNode::Compare: step 1 takes back the saved value and goes straight to the type operand.
Value DynamicConvertNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    Value value;
    if (step >= 1) {
        value = context.PopValue();
    } else {
        value = _child1->Evaluate(context);
        if (context.IsUnwinding())
            return HandleUnwind(std::move(value), context, Value(int32_t(0)));
    }
    Value typeValue = _child2->Evaluate(context);
    Type type = TypeFromValue(typeValue);
    if (!typeValue.IsNull() && !type)
        Throw(ErrorKind::InvalidCast, "Specified cast is not valid.");
    if (context.IsUnwinding())
        return HandleUnwind(std::move(typeValue), context, Value(int32_t(1)), std::move(value));
    // The type operand may evaluate to null; a conversion has no target then, so it is reported as
    // a null reference and not as a bad cast.
    if (!type)
        Throw(ErrorKind::NullReference, "Object reference not set to an instance of an object.");
    Value original = value;
    if (ConvertForCast(value, type))
        return value;
    Throw(ErrorKind::InvalidCast, "unable to cast " + ValueText(original) + " (" + FullName(_child1->_valueType) +
                                      " result of " + _child1->ToString() + ") to " + FullName(type) + " (result of " +
                                      _child2->ToString() + ")");
}

// Once the type operand is constant, a plain cast does the same work with a known result type. Its
// constructor then runs its checks during finalization, so an impossible, void or null target is
// reported before the run.
Node* DynamicConvertNode::Finalize()
{
    FinalizeChildren();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (_child2->IsConstant())
        return New<CastNode>(_child1, TypeFromValue(_child2->CompileTimeEvaluate()));
    return this;
}

// The target type isn't known until the run, so unlike CastNode there is no case in which the
// conversion can be ruled harmless from the static types.
bool DynamicConvertNode::CanThrow(Type type, bool interpretedOnly) const
{
    return BinaryNode::CanThrow(type, interpretedOnly) ||
           (!interpretedOnly && Catches(type, ErrorType(ErrorKind::InvalidCast)));
}

std::string DynamicConvertNode::ToString() const
{
    return "ReflectionUtil.CastToType(" + ShortName(_valueType) + ", " + _child2->ToString() + ")";
}

} // namespace zb::interpreter
