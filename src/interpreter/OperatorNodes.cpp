/*
 * Computes the interpreter's arithmetic, bitwise, shift and ordering operators by operand type,
 * and builds the nodes that stand for them. One shared Tables object, made on the first call of
 * OverloadsType, registers an Overloads type per operator class, with one Impl method for each
 * supported operand type or pair. The node constructors hand that type and the name Impl to their
 * function node base. When an Impl runs, its arguments pass through Arg into C++ operands, then
 * through Apply of an operation struct, and back through ToValue. Finalize first lets the base
 * class act and then drops operators that change nothing, such as x + 0.
 */
#include "interpreter/OperatorNodes.h"

#include <cmath>
#include <limits>
#include <map>
#include <type_traits>

#include "framework/reflection/TypeRegistry.h"
#include "framework/reflection/ValueConversion.h"
#include "interpreter/ControlFlowNodes.h"
#include "interpreter/DecimalMath.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"

namespace zb::interpreter {
namespace {

/// An operand bound to the enumeration base type: its number and its enumeration type.
struct EnumOperand {
    // Null when the operand did not hold an EnumValue. EnumResult throws on a null type of the
    // left operand, while the type of a right operand is not looked at.
    const TypeInfo* type = nullptr;
    int64_t value = 0;
};

// Picks at compile time the script type that stands for a C++ operand type, both in the Impl
// signatures and as the cast target in Arg. Value has no branch of its own and ends in the last
// one, so such a parameter is declared as object.
template <class T>
Type TypeFor()
{
    const auto& t = InterpreterTypes::Get();
    if constexpr (std::is_same_v<T, bool>)
        return t.boolType;
    else if constexpr (std::is_same_v<T, int32_t>)
        return t.intType;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return t.uintType;
    else if constexpr (std::is_same_v<T, int64_t>)
        return t.longType;
    else if constexpr (std::is_same_v<T, uint64_t>)
        return t.ulongType;
    else if constexpr (std::is_same_v<T, float>)
        return t.floatType;
    else if constexpr (std::is_same_v<T, double>)
        return t.doubleType;
    else if constexpr (std::is_same_v<T, Decimal>)
        return t.decimalType;
    else if constexpr (std::is_same_v<T, std::string>)
        return t.stringType;
    else if constexpr (std::is_same_v<T, EnumOperand>)
        return t.enumBase;
    else
        return t.object;
}

/// An operand value as the parameter type: as it stands when it has that type, else converted
/// (the parameter's default when it does not convert). A character widens to its code.
template <class T>
T Arg(const Value& v)
{
    // An object parameter gets the operand unconverted, so that Add can still make its text from
    // the original value.
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else if constexpr (std::is_same_v<T, EnumOperand>) {
        if (v.Is<EnumValue>())
            return EnumOperand{v.As<EnumValue>().type, v.As<EnumValue>().value};
        // Anything else is read as a long without an enumeration type: an int 2 becomes {null, 2},
        // and a value that does not cast to long becomes {null, 0}.
        Value n = ReflectionUtil::CastToType(v, InterpreterTypes::Get().longType);
        return EnumOperand{nullptr, n.Is<int64_t>() ? n.As<int64_t>() : 0};
    } else {
        // The exact type comes first, so the usual case costs no conversion.
        if (v.Is<T>())
            return v.As<T>();
        // Only float, double and Decimal take a character here, so 'A' becomes 65. For an integer
        // parameter a character goes on to the general cast below.
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            if (v.Is<char16_t>())
                return T(v.As<char16_t>());
        } else if constexpr (std::is_same_v<T, Decimal>) {
            if (v.Is<char16_t>())
                return Decimal::FromInt64(v.As<char16_t>());
        } else if constexpr (std::is_same_v<T, std::string>) {
            // A null string counts as empty text, so null + "a" gives "a".
            if (v.IsNull())
                return std::string();
        }
        Value converted = ReflectionUtil::CastToType(v, TypeFor<T>());
        if (converted.Is<T>())
            return converted.As<T>();
        return T{};
    }
}

// Integers that use the wrapping arithmetic below. bool has to be excluded because it counts as
// integral in C++, yet std::make_unsigned does not accept it.
template <class T>
constexpr bool kIsInt = std::is_integral_v<T> && !std::is_same_v<T, bool>;
// Signed overflow is undefined in C++, whereas unsigned arithmetic wraps. The operations therefore
// compute in U<T> and convert back: for int, 2147483647 + 1 becomes 2147483648 unsigned and then
// -2147483648.
template <class T>
using U = std::make_unsigned_t<T>;

// Raised for integer operands only. A float or double division by zero gives an infinity or NaN
// instead, and Decimal goes through DecimalMath.
[[noreturn]] void DivideByZero()
{
    Throw(ErrorKind::DivideByZero, "Attempted to divide by zero.");
}

// Casts a computed number back to the enumeration type of the left operand. With no such type, as
// for a null left operand, there is nothing to cast to and the script gets a null reference error.
Value EnumResult(const EnumOperand& left, int64_t number)
{
    if (!left.type)
        Throw(ErrorKind::NullReference, "Object reference not set to an instance of an object.");
    return ReflectionUtil::CastToType(Value(number), left.type);
}

// Adds or subtracts enumeration numbers in 64 bits with wrapping, through unsigned arithmetic as
// for the integers: Wrap(3, 5, true) gives -2.
int64_t Wrap(int64_t a, int64_t b, bool subtract)
{
    return int64_t(subtract ? uint64_t(a) - uint64_t(b) : uint64_t(a) + uint64_t(b));
}

// The non-template overloads win over the template when both match equally well. That is how two
// strings reach the length check in Joined instead of a plain a + b, and how enumeration operands
// reach EnumResult.
struct Add {
    template <class T>
    static T Apply(T a, T b)
    {
        if constexpr (kIsInt<T>)
            return T(U<T>(a) + U<T>(b));
        else if constexpr (std::is_same_v<T, Decimal>)
            return DecimalMath::Add(a, b);
        else
            return a + b;
    }
    static Value Apply(EnumOperand a, EnumOperand b) { return EnumResult(a, Wrap(a.value, b.value, false)); }
    // The int is widened with its sign, so adding -1 lowers the enumeration number by one.
    static Value Apply(EnumOperand a, int32_t b) { return EnumResult(a, Wrap(a.value, b, false)); }
    static std::string Apply(const std::string& a, const std::string& b) { return Joined(a, b); }
    static std::string Apply(const std::string& a, const Value& b)
    {
        return Joined(a, SharedNodeFunctions::ValueText(b));
    }
    static std::string Joined(const std::string& a, const std::string& b)
    {
        // The room left is computed by subtraction, because adding the two sizes could overflow.
        // The std::min keeps that subtraction from going below zero. If the limit were 10 and a
        // had 8 characters, a b of 3 would exceed the 2 left and throw before anything is
        // allocated.
        if (b.size() > kMaxScriptStringLength - std::min(a.size(), kMaxScriptStringLength))
            ThrowOutOfMemory();
        return a + b;
    }
};

// Follows the same pattern as Add, without the string forms. Unsigned operands wrap below zero:
// for uint, 0 - 1 gives 4294967295.
struct Subtract {
    template <class T>
    static T Apply(T a, T b)
    {
        if constexpr (kIsInt<T>)
            return T(U<T>(a) - U<T>(b));
        else if constexpr (std::is_same_v<T, Decimal>)
            return DecimalMath::Subtract(a, b);
        else
            return a - b;
    }
    static Value Apply(EnumOperand a, EnumOperand b) { return EnumResult(a, Wrap(a.value, b.value, true)); }
    static Value Apply(EnumOperand a, int32_t b) { return EnumResult(a, Wrap(a.value, b, true)); }
};

// Keeps only the low bits of an integer product, so for int 65536 * 65536 gives 0. It has no
// enumeration or string forms.
struct Multiply {
    template <class T>
    static T Apply(T a, T b)
    {
        if constexpr (kIsInt<T>)
            return T(U<T>(a) * U<T>(b));
        else if constexpr (std::is_same_v<T, Decimal>)
            return DecimalMath::Multiply(a, b);
        else
            return a * b;
    }
};

// Integer division truncates toward zero, so -7 / 2 gives -3. The zero check must come before the
// division, which C++ leaves undefined for integers.
struct Divide {
    template <class T>
    static T Apply(T a, T b)
    {
        if constexpr (kIsInt<T>) {
            if (b == 0)
                DivideByZero();
            // The one signed quotient that does not fit: for int, -2147483648 / -1 would be
            // 2147483648. C++ leaves it undefined and common processors trap on it, so the
            // dividend is returned, which is also the wrapped result.
            if constexpr (std::is_signed_v<T>)
                if (a == std::numeric_limits<T>::min() && b == -1)
                    return a;
            return T(a / b);
        } else if constexpr (std::is_same_v<T, Decimal>) {
            return DecimalMath::Divide(a, b);
        } else {
            return a / b;
        }
    }
};

// The remainder takes the sign of the dividend, for integers and for std::fmod alike: -7 % 3 gives
// -1.
struct Modulo {
    template <class T>
    static T Apply(T a, T b)
    {
        if constexpr (kIsInt<T>) {
            if (b == 0)
                DivideByZero();
            // Every integer divides evenly by -1, so 0 is exact. Computing it with % would be
            // undefined for the smallest value, since the matching quotient overflows.
            if constexpr (std::is_signed_v<T>)
                if (b == -1)
                    return 0;
            return T(a % b);
        } else if constexpr (std::is_same_v<T, Decimal>) {
            return DecimalMath::Remainder(a, b);
        } else {
            return T(std::fmod(a, b));
        }
    }
};

// One template serves the four orderings, with Cmp as a standard function object such as
// std::greater<>. The result is bool whatever the operand type.
template <class Cmp>
struct Compare {
    template <class T>
    static bool Apply(T a, T b)
    {
        // A Decimal pair is first reduced to the sign of its comparison, which is then held
        // against 0 with the same Cmp: a > b becomes Compare(a, b) > 0.
        if constexpr (std::is_same_v<T, Decimal>)
            return Cmp{}(Decimal::Compare(a, b), 0);
        else
            return Cmp{}(a, b);
    }
};

// And, Or and Xor also serve bool. C++ promotes bool operands to int, and the cast back to T
// restores bool. Both operands are already computed by then, so nothing is short-circuited.
struct And {
    template <class T>
    static T Apply(T a, T b)
    {
        return T(a & b);
    }
};
struct Or {
    template <class T>
    static T Apply(T a, T b)
    {
        return T(a | b);
    }
};
struct Xor {
    template <class T>
    static T Apply(T a, T b)
    {
        return T(a ^ b);
    }
};

// The count is masked to the operand's width, because C++ leaves a shift by the full width or more
// undefined. For an int, 1 << 33 shifts by 33 & 31 = 1 and gives 2, and a count of -1 shifts by
// 31.
struct ShiftLeft {
    template <class T>
    static T Apply(T a, int32_t count)
    {
        constexpr int mask = sizeof(T) == 8 ? 63 : 31;
        return T(U<T>(a) << (count & mask));
    }
};
struct ShiftRight {
    template <class T>
    static T Apply(T a, int32_t count)
    {
        // Here a is shifted in its own type, not as unsigned, so a negative number keeps its sign:
        // -8 >> 1 gives -4, while uint and ulong fill with zeros.
        constexpr int mask = sizeof(T) == 8 ? 63 : 31;
        return T(a >> (count & mask));
    }
};

// Integers are negated as 0 - a in unsigned arithmetic, so the smallest value, which has no
// positive counterpart, gives itself instead of undefined behaviour.
struct Negate {
    template <class T>
    static T Apply(T a)
    {
        if constexpr (kIsInt<T>)
            return T(U<T>(0) - U<T>(a));
        else if constexpr (std::is_same_v<T, Decimal>)
            return DecimalMath::Negate(a);
        else
            return -a;
    }
};
// Leaves the value alone. The effect of unary plus lies in the conversion of the operand to the
// parameter type of the chosen overload.
struct Positive {
    template <class T>
    static T Apply(T a)
    {
        return a;
    }
};
// Flips the bits in the operand's own width: ~0 is -1 for int and 4294967295 for uint. The cast
// brings the result back to T.
struct Not {
    template <class T>
    static T Apply(T a)
    {
        return T(~a);
    }
};

// Enumeration results are already a Value. This overload passes them through, so that the template
// below does not wrap them again.
Value ToValue(Value v)
{
    return v;
}
template <class T>
Value ToValue(T v)
{
    return Value(std::move(v));
}

// Runs one operation on two script values. Both the invoke function of an Impl and its DirectCall
// lead here, so the two routes cannot give different results.
template <class Op, class A, class B>
Value Direct2(const Value& a, const Value& b)
{
    return ToValue(Op::Apply(Arg<A>(a), Arg<B>(b)));
}

template <class Op, class A>
Value Direct1(const Value& a)
{
    return ToValue(Op::Apply(Arg<A>(a)));
}

// An Apply that returns Value is one that computes an enumeration result, so its declared result
// is the enumeration base type and not object, which TypeFor would give.
template <class R>
Type ResultType()
{
    if constexpr (std::is_same_v<R, Value>)
        return InterpreterTypes::Get().enumBase;
    else
        return TypeFor<R>();
}

// Appends a static method named Impl to the owner. The returned reference points into the owner's
// vector and holds only until the next method is added, so callers must finish with it at once.
MethodInfo& NewImpl(TypeInfo& owner, Type result, std::vector<Type> params)
{
    MethodInfo m;
    m.name = "Impl";
    m.isStatic = true;
    m.owner = &owner;
    m.result = result;
    m.parameters = std::move(params);
    owner.methods.push_back(std::move(m));
    return owner.methods.back();
}

// Deduces the result type from the Apply overload that C++ selects for A and B: two int operands
// give int for Add but bool for a Compare. The lambda captures nothing, and args.at throws if an
// argument is absent.
template <class Op, class A, class B>
void Add2(TypeInfo& owner, bool canThrow)
{
    using R = decltype(Op::Apply(std::declval<A>(), std::declval<B>()));
    MethodInfo& m = NewImpl(owner, ResultType<R>(), {TypeFor<A>(), TypeFor<B>()});
    m.invoke = [](Reflected*, std::vector<Value>& args) { return Direct2<Op, A, B>(args.at(0), args.at(1)); };
}

template <class Op, class A>
void Add1(TypeInfo& owner, bool canThrow)
{
    using R = decltype(Op::Apply(std::declval<A>()));
    MethodInfo& m = NewImpl(owner, ResultType<R>(), {TypeFor<A>()});
    m.invoke = [](Reflected*, std::vector<Value>& args) { return Direct1<Op, A>(args.at(0)); };
}

/// Each pair (T, T) in the order given.
template <class Op, class... T>
void AddSame(TypeInfo& owner, bool canThrow)
{
    (Add2<Op, T, T>(owner, canThrow), ...);
}
template <class Op, class... T>
void AddUnary(TypeInfo& owner, bool canThrow)
{
    (Add1<Op, T>(owner, canThrow), ...);
}
template <class Op>
void AddNumeric(TypeInfo& owner, bool canThrow)
{
    AddSame<Op, int32_t, uint32_t, int64_t, uint64_t, float, double, Decimal>(owner, canThrow);
}
template <class Op>
void AddShift(TypeInfo& owner)
{
    Add2<Op, int32_t, int32_t>(owner, false);
    Add2<Op, uint32_t, int32_t>(owner, false);
    Add2<Op, int64_t, int32_t>(owner, false);
    Add2<Op, uint64_t, int32_t>(owner, false);
}
template <class Op>
void AddBitwise(TypeInfo& owner)
{
    AddSame<Op, bool, int32_t, uint32_t, int64_t, uint64_t>(owner, false);
}

/// Which direct form each registered overload has; filled beside the methods.
struct DirectTable {
    std::vector<std::pair<const MethodInfo*, DirectCall>> entries;
};

template <class Op, class A, class B>
DirectCall MakeDirect2(bool canThrow)
{
    DirectCall d;
    d.two = &Direct2<Op, A, B>;
    d.canThrow = canThrow;
    return d;
}

// Holds the Overloads type of each operator by class name. The transparent comparator lets
// OverloadsType search with a const char* without first making a std::string.
struct Tables {
    std::map<std::string, Type, std::less<>> overloads;

    // Registers the nested Overloads type for an operator class and returns it with no methods
    // yet. The caller fills it through a Builder.
    TypeInfo& NewOverloads(const char* className)
    {
        auto& registry = TypeRegistry::Get();
        const char* ns = "Zentho.Framework.Internal.Interpreter";
        TypeInfo outer;
        outer.name = className;
        outer.nameSpace = ns;
        outer.base = &registry.ObjectType();
        // The outer type may already be registered under its full name. It is then reused, and an
        // empty one is added only when the search finds none.
        const TypeInfo* outerType = registry.Exact(std::string(ns) + "." + className);
        if (!outerType)
            outerType = &registry.AddType(std::move(outer), TypeRegistry::kOwnUnit);
        TypeInfo inner;
        inner.name = "Overloads";
        inner.nameSpace = ns;
        inner.declaring = outerType;
        inner.base = &registry.ObjectType();
        inner.isAbstract = true;
        // The reference to the registered type is what gets kept. The local object has been moved
        // from and must not be used after this.
        TypeInfo& t = registry.AddType(std::move(inner), TypeRegistry::kOwnUnit);
        overloads[className] = &t;
        return t;
    }

    /// The direct forms: every Impl's invoke casts its arguments itself, so the direct form is the
    /// invoke's own body without the argument list.
    template <class Op, class A, class B>
    static void Direct2For(const MethodInfo& m, bool canThrow)
    {
        RegisterDirectCall(&m, MakeDirect2<Op, A, B>(canThrow));
    }

    Tables();
};

template <class Op, class A, class B>
void Bind2(TypeInfo& owner, bool canThrow)
{
    Add2<Op, A, B>(owner, canThrow);
}

/// Registers the methods and then, once the method list no longer grows, their direct forms.
class Builder {
public:
    explicit Builder(TypeInfo& owner) : _owner(owner) {}
    template <class Op, class A, class B>
    Builder& Two(bool canThrow = false)
    {
        // The method and its direct form are appended together, so equal positions in the two
        // lists belong to the same overload.
        Add2<Op, A, B>(_owner, canThrow);
        DirectCall d;
        d.two = &Direct2<Op, A, B>;
        d.canThrow = canThrow;
        _direct.push_back(d);
        return *this;
    }
    template <class Op, class A>
    Builder& One(bool canThrow = false)
    {
        Add1<Op, A>(_owner, canThrow);
        DirectCall d;
        d.one = &Direct1<Op, A>;
        d.canThrow = canThrow;
        _direct.push_back(d);
        return *this;
    }
    template <class Op, class... T>
    Builder& Same(bool canThrow = false)
    {
        (Two<Op, T, T>(canThrow), ...);
        return *this;
    }
    template <class Op, class... T>
    Builder& Unary(bool canThrow = false)
    {
        (One<Op, T>(canThrow), ...);
        return *this;
    }
    // Adds the seven numeric pairs from int to Decimal in a fixed order, which is also the order
    // of the methods. The two flags mark integer and Decimal overloads as able to throw, while
    // float and double are always marked as not throwing.
    template <class Op>
    Builder& Numeric(bool integerCanThrow = false, bool decimalCanThrow = true)
    {
        Same<Op, int32_t, uint32_t, int64_t, uint64_t>(integerCanThrow);
        Same<Op, float, double>(false);
        return Same<Op, Decimal>(decimalCanThrow);
    }
    // Runs at the end of the statement that made the temporary Builder. Taking the addresses
    // earlier would leave them dangling, because adding a method can reallocate the vector. The
    // index i matches only if the owner had no methods when the Builder was made.
    ~Builder()
    {
        for (size_t i = 0; i < _direct.size(); ++i)
            RegisterDirectCall(&_owner.methods[i], _direct[i]);
    }

private:
    TypeInfo& _owner;
    // Waiting direct forms, where entry i belongs to method i of the owner.
    std::vector<DirectCall> _direct;
};

// The class names given here must match the node class names, since the constructors look their
// type up by that name. The order of the calls sets the order of the methods, so reordering them
// can change which overload a tie selects.
Tables::Tables()
{
    using I = int32_t;
    // Add has the most forms: after the numeric pairs come enumeration with enumeration or int,
    // then string with string, and last string with object. There is no form with the string on
    // the right only.
    Builder(NewOverloads("AddNode"))
        .Numeric<Add>()
        .Two<Add, EnumOperand, EnumOperand>(true)
        .Two<Add, EnumOperand, I>(true)
        .Two<Add, std::string, std::string>()
        .Two<Add, std::string, Value>();
    Builder(NewOverloads("SubtractNode"))
        .Numeric<Subtract>()
        .Two<Subtract, EnumOperand, EnumOperand>(true)
        .Two<Subtract, EnumOperand, I>(true);
    Builder(NewOverloads("MultiplyNode")).Numeric<Multiply>();
    // Integer division and remainder are marked as able to throw because of the zero check, unlike
    // the wrapping integer operations above.
    Builder(NewOverloads("DivideNode")).Numeric<Divide>(true);
    Builder(NewOverloads("ModuloNode")).Numeric<Modulo>(true);
    // Orderings pass false for both flags, so the Decimal overload is marked as not throwing too.
    Builder(NewOverloads("GreaterThanNode")).Numeric<Compare<std::greater<>>>(false, false);
    Builder(NewOverloads("GreaterThanOrEqualToNode")).Numeric<Compare<std::greater_equal<>>>(false, false);
    Builder(NewOverloads("LessThanNode")).Numeric<Compare<std::less<>>>(false, false);
    Builder(NewOverloads("LessThanOrEqualToNode")).Numeric<Compare<std::less_equal<>>>(false, false);
    Builder(NewOverloads("BitwiseAndNode")).Same<And, bool, I, uint32_t, int64_t, uint64_t>();
    Builder(NewOverloads("BitwiseOrNode")).Same<Or, bool, I, uint32_t, int64_t, uint64_t>();
    Builder(NewOverloads("BitwiseXorNode")).Same<Xor, bool, I, uint32_t, int64_t, uint64_t>();
    // The count is an int for every width of the left operand. The first letter of the name tells
    // the two directions apart.
    for (const char* name : {"LeftShiftNode", "RightShiftNode"}) {
        bool left = name[0] == 'L';
        TypeInfo& t = NewOverloads(name);
        if (left)
            Builder(t)
                .Two<ShiftLeft, I, I>()
                .Two<ShiftLeft, uint32_t, I>()
                .Two<ShiftLeft, int64_t, I>()
                .Two<ShiftLeft, uint64_t, I>();
        else
            Builder(t)
                .Two<ShiftRight, I, I>()
                .Two<ShiftRight, uint32_t, I>()
                .Two<ShiftRight, int64_t, I>()
                .Two<ShiftRight, uint64_t, I>();
    }
    // Negation has no uint or ulong overload, so its result is never unsigned. SubtractNode and
    // NegateNode take account of this when they simplify.
    Builder(NewOverloads("NegateNode")).Unary<Negate, I, int64_t, float, double>().One<Negate, Decimal>(true);
    Builder(NewOverloads("PositiveNode")).Unary<Positive, I, int64_t, float, double, Decimal>();
    Builder(NewOverloads("BitwiseNotNode")).Unary<Not, I, uint32_t, int64_t, uint64_t>();
}

// The static is built on the first call, once even if several threads arrive together. The Tables
// constructor must not call T() itself, as that would enter the initialization again.
Tables& T()
{
    static Tables tables;
    return tables;
}

// --- simplification ---

bool IsNumericResult(Type t)
{
    const auto& types = InterpreterTypes::Get();
    return t == types.intType || t == types.uintType || t == types.longType || t == types.ulongType ||
           t == types.floatType || t == types.doubleType || t == types.decimalType;
}

/// A constant operand of a numeric kind equal to `n` (0 or 1).
bool IsConstantNumber(Node* node, int n)
{
    if (!node->IsConstant())
        return false;
    // A ConstantNode gives its stored value directly, and other constant nodes are evaluated. The
    // comparison below is made in the value's own kind, so 0, 0u and 0.0 all match n = 0.
    Value v =
        dynamic_cast<ConstantNode*>(node) ? static_cast<ConstantNode*>(node)->_value : node->CompileTimeEvaluate();
    switch (v.Kind()) {
    case ValueKind::Int32:
        return v.As<int32_t>() == n;
    case ValueKind::UInt32:
        return v.As<uint32_t>() == uint32_t(n);
    case ValueKind::Int64:
        return v.As<int64_t>() == n;
    case ValueKind::UInt64:
        return v.As<uint64_t>() == uint64_t(n);
    case ValueKind::Float:
        return v.As<float>() == float(n);
    case ValueKind::Double:
        return v.As<double>() == double(n);
    case ValueKind::Decimal:
        return v.As<Decimal>() == Decimal::FromInt64(n);
    // Strings, characters, bool, enumerations and null do not count as numbers here.
    default:
        return false;
    }
}

/// A simplification may drop the operator only when the kept operand already has its result type.
bool Keeps(const Node& op, const Node* operand)
{
    // The type check keeps a conversion from getting lost: for a byte b, b + 0 is an int and must
    // stay an addition. The numeric check excludes text, since s + 0 appends "0" to a string.
    return operand->_valueType == op._valueType && IsNumericResult(op._valueType);
}

// These are exactly the five types with a Negate and a Positive overload. An operand of one of
// them has the same type before and after the sign operator.
bool IsSigned(Type t)
{
    const auto& types = InterpreterTypes::Get();
    return t == types.intType || t == types.longType || t == types.floatType || t == types.doubleType ||
           t == types.decimalType;
}

// Joins the operand texts around op. With leftBare the left text is taken without reference to
// this operator, otherwise the operand is told which node it precedes.
std::string Binary(const Node& self, const Node* a, const Node* b, const char* op, bool leftBare)
{
    return (leftBare ? a->ToString() : a->ToStringBefore(&self)) + op + b->ToStringAfter(&self);
}

} // namespace

Type OverloadsType(const char* className)
{
    // The first call builds all tables. An unknown class name gives null, not an error.
    auto& map = T().overloads;
    auto it = map.find(className);
    return it == map.end() ? nullptr : it->second;
}

// #Class turns the class name into the lookup key, so a class without an entry in Tables would
// still compile but get a null type. SetStatement(false) marks the node as a value, which the
// parser's ";" rule does not accept as a statement.
#define ZB_BINARY_CTOR(Class)                                                                                          \
    Class::Class(Node* child1, Node* child2)                                                                           \
        : TwoArgFunctionNode(child1, child2, OverloadsType(#Class), "Impl", Pure::Full)                                \
    {                                                                                                                  \
        SetStatement(false);                                                                                           \
    }
#define ZB_UNARY_CTOR(Class)                                                                                           \
    Class::Class(Node* child) : OneArgFunctionNode(child, OverloadsType(#Class), "Impl", Pure::Full)                   \
    {                                                                                                                  \
        SetStatement(false);                                                                                           \
    }

ZB_BINARY_CTOR(AddNode)
ZB_BINARY_CTOR(SubtractNode)
ZB_BINARY_CTOR(MultiplyNode)
ZB_BINARY_CTOR(DivideNode)
ZB_BINARY_CTOR(ModuloNode)
ZB_BINARY_CTOR(LeftShiftNode)
ZB_BINARY_CTOR(RightShiftNode)
ZB_BINARY_CTOR(GreaterThanNode)
ZB_BINARY_CTOR(GreaterThanOrEqualToNode)
ZB_BINARY_CTOR(LessThanNode)
ZB_BINARY_CTOR(LessThanOrEqualToNode)
ZB_BINARY_CTOR(BitwiseAndNode)
ZB_BINARY_CTOR(BitwiseXorNode)
ZB_BINARY_CTOR(BitwiseOrNode)
ZB_UNARY_CTOR(NegateNode)
ZB_UNARY_CTOR(PositiveNode)
ZB_UNARY_CTOR(BitwiseNotNode)

#define ZB_TEXT(Class, op, bare)                                                                                       \
    std::string Class::ToString() const                                                                                \
    {                                                                                                                  \
        return Binary(*this, _child1, _child2, op, bare);                                                              \
    }
ZB_TEXT(AddNode, " + ", false)
ZB_TEXT(SubtractNode, " - ", false)
ZB_TEXT(MultiplyNode, " * ", false)
ZB_TEXT(DivideNode, " / ", false)
ZB_TEXT(ModuloNode, " % ", false)
ZB_TEXT(LeftShiftNode, " << ", false)
ZB_TEXT(RightShiftNode, " >> ", false)
ZB_TEXT(GreaterThanNode, " > ", true)
ZB_TEXT(GreaterThanOrEqualToNode, " >= ", true)
ZB_TEXT(LessThanNode, " < ", true)
ZB_TEXT(LessThanOrEqualToNode, " <= ", true)
ZB_TEXT(BitwiseAndNode, " & ", true)
ZB_TEXT(BitwiseXorNode, " ^ ", true)
ZB_TEXT(BitwiseOrNode, " | ", true)

std::string NegateNode::ToString() const
{
    return "-" + _child->ToStringAfter(this);
}
std::string PositiveNode::ToString() const
{
    return "+" + _child->ToStringAfter(this);
}
std::string BitwiseNotNode::ToString() const
{
    return "~" + _child->ToStringAfter(this);
}

// The header declares Finalize for each operator class, so those without a simplification of their
// own still need a definition that forwards to the base.
#define ZB_PLAIN_FINALIZE(Class)                                                                                       \
    Node* Class::Finalize()                                                                                            \
    {                                                                                                                  \
        return TwoArgFunctionNode::Finalize();                                                                         \
    }
ZB_PLAIN_FINALIZE(LeftShiftNode)
ZB_PLAIN_FINALIZE(RightShiftNode)
ZB_PLAIN_FINALIZE(GreaterThanNode)
ZB_PLAIN_FINALIZE(GreaterThanOrEqualToNode)
ZB_PLAIN_FINALIZE(LessThanNode)
ZB_PLAIN_FINALIZE(LessThanOrEqualToNode)
ZB_PLAIN_FINALIZE(BitwiseAndNode)
ZB_PLAIN_FINALIZE(BitwiseXorNode)
ZB_PLAIN_FINALIZE(BitwiseOrNode)

Node* BitwiseNotNode::Finalize()
{
    return OneArgFunctionNode::Finalize();
}

/// x op n and n op x (where `swaps`) become x when n is the operation's identity and x keeps the
/// result's type.
Node* DropIdentity(TwoArgFunctionNode& node, int identity, bool swaps)
{
    // The right side is tried first. x + 0 and x - 0 give x, and so do x * 1 and x / 1.
    if (IsConstantNumber(node._child2, identity) && Keeps(node, node._child1))
        return node._child1;
    // Allowed only where the order does not matter: 0 + x is x, but 1 / x is not.
    if (swaps && IsConstantNumber(node._child1, identity) && Keeps(node, node._child2))
        return node._child2;
    return &node;
}

Node* AddNode::Finalize()
{
    // When the base returns another node, that node has already replaced this one, so no further
    // rule may be applied to it. The other Finalize methods keep the same order.
    Node* r = TwoArgFunctionNode::Finalize();
    return r != this ? r : DropIdentity(*this, 0, true);
}

Node* SubtractNode::Finalize()
{
    Node* r = TwoArgFunctionNode::Finalize();
    if (r != this)
        return r;
    if (Node* kept = DropIdentity(*this, 0, false); kept != this)
        return kept;
    // 0 - x becomes -x only for signed types. For uint, 0 - x wraps within uint, and negation has
    // no uint overload to do the same.
    if (IsConstantNumber(_child1, 0) && Keeps(*this, _child2) && IsSigned(_valueType))
        return New<NegateNode>(_child2);
    return this;
}

Node* MultiplyNode::Finalize()
{
    Node* r = TwoArgFunctionNode::Finalize();
    return r != this ? r : DropIdentity(*this, 1, true);
}

// Only a divisor of 1 is dropped, so the operands are not swapped in the check.
Node* DivideNode::Finalize()
{
    Node* r = TwoArgFunctionNode::Finalize();
    return r != this ? r : DropIdentity(*this, 1, false);
}

Node* ModuloNode::Finalize()
{
    return TwoArgFunctionNode::Finalize();
}

Node* NegateNode::Finalize()
{
    Node* r = OneArgFunctionNode::Finalize();
    if (r != this)
        return r;
    // -(-x) loses both signs. This is direct when x already has one of the result types of
    // negation.
    if (auto* inner = dynamic_cast<NegateNode*>(_child)) {
        Node* operand = inner->_child;
        if (IsSigned(operand->_valueType))
            return operand;
        // Otherwise the inner negation also converted its operand, for example a short to int. A
        // unary plus keeps that conversion, where returning the bare operand would change the type
        // of the expression.
        return New<PositiveNode>(operand);
    }
    return this;
}

Node* PositiveNode::Finalize()
{
    Node* r = OneArgFunctionNode::Finalize();
    if (r != this)
        return r;
    // Plus on int, long, float, double or Decimal changes neither value nor type. On other
    // operands the node stays, because it still converts.
    if (IsSigned(_child->_valueType))
        return _child;
    return this;
}

} // namespace zb::interpreter
