/*
 * Builds delegates from reflected methods, converts them between delegate types and picks
 * overloads by argument types. The fixture registers one sample class, and its helpers look up its
 * methods and compose delegate types. The tests call the result through Invoke or compare type and
 * method pointers, since asking for the same type twice gives the same pointer.
 */
#include "framework/reflection/DelegateFactory.h"

#include <gtest/gtest.h>

#include "framework/reflection/MethodMatching.h"
#include "framework/reflection/ReflectionTypes.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/ValueConversion.h"

namespace zb::test {
namespace {

// The sample class. Overloads return different numbers, so the result of a call tells which one
// was chosen.
struct Calc : Reflected {
    static constexpr const char* kTypeName = "Calc";
    template <class V>
    static void Describe(V&)
    {}
    static void Methods(MethodRegistrar<Calc>& m)
    {
        m.Method("F", &Calc::F);
        m.Method("G", &Calc::G);
        m.Method("Name", &Calc::Name);
        m.Method("Check", &Calc::Check);
        m.Method("Five", &Calc::Five);
        m.Static("Noop", &Calc::Noop);
        m.Static("Seven", &Calc::Seven);
        // The cast picks one overload, because the bare name would be ambiguous.
        m.Static("M", static_cast<int32_t (*)(int32_t)>(&Calc::M));
        m.Static("M", static_cast<int32_t (*)(int64_t)>(&Calc::M));
        m.Static("N", static_cast<int32_t (*)(Value)>(&Calc::N));
        m.Static("N", static_cast<int32_t (*)(std::string)>(&Calc::N));
        m.Static("P", static_cast<int32_t (*)(int32_t, int64_t)>(&Calc::P));
        m.Static("P", static_cast<int32_t (*)(int64_t, int32_t)>(&Calc::P));
    }
    // Dereferences the registered type, so the class has to be registered first, as SetUp does.
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Calc>(); }

    int32_t F(int32_t x) { return x * 10; }
    void G(std::string s) { last = s; }
    std::string Name() { return "calc"; }
    bool Check(int32_t x) { return x > 0; }
    int32_t Five(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) { return a + b + c + d + e; }
    static void Noop() {}
    static int32_t Seven(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 7; }
    static int32_t M(int32_t) { return 1; }
    static int32_t M(int64_t) { return 2; }
    static int32_t N(Value) { return 3; }
    static int32_t N(std::string) { return 4; }
    static int32_t P(int32_t, int64_t) { return 5; }
    static int32_t P(int64_t, int32_t) { return 6; }
    std::string last;
};

class DelegatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TypeRegistration::Record<Calc>();
        ReflectionUtil::StaticCleanup();
        calc = std::make_shared<Calc>();
    }
    // Takes the first match, so it suits names with a single overload, and the name must exist.
    const MethodInfo* Method(const char* name)
    {
        return ReflectionUtil::GetMethodsMatchingName(RegisteredType<Calc>(), name)[0];
    }
    // n counts the parameters. With a result, its type comes last in args, so there are n + 1 of
    // them: one Int32 in and an object out is 1, true and the two types in that order.
    const TypeInfo* Delegate(int n, bool result, std::vector<const TypeInfo*> args)
    {
        return ReflectionUtil::MakeGenericType(r.DelegateDefinition(n, result), args);
    }
    const TypeInfo* T(TypeCode c) { return &r.Primitive(c); }
    TypeRegistry& r = TypeRegistry::Get();
    std::shared_ptr<Calc> calc;
};

TEST_F(DelegatesTest, AdaptersBoxResultsAndConvertArguments)
{
    auto* obj = &r.ObjectType();
    // F(int) for a function of Int32 to object: the value-type result is boxed.
    Value boxed = ReflectionUtil::CreateDelegate(Delegate(1, true, {T(TypeCode::Int32), obj}), calc, Method("F"));
    EXPECT_EQ(ReflectionUtil::Invoke(boxed, {Value(int32_t(4))}), Value(int32_t(40)));
    // F(int) for a function of object to object: arguments are cast, failures become 0.
    Value converting = ReflectionUtil::CreateDelegate(Delegate(1, true, {obj, obj}), calc, Method("F"));
    // The string becomes 5 and F gives 50. The text in the next call cannot be converted, so F
    // gets 0.
    EXPECT_EQ(ReflectionUtil::Invoke(converting, {Value("5")}), Value(int32_t(50)));
    EXPECT_EQ(ReflectionUtil::Invoke(converting, {Value("x")}), Value(int32_t(0)));
    // G(string) for an action of String, and Name() for a function of object: plain delegates.
    Value plain = ReflectionUtil::CreateDelegate(Delegate(1, false, {&r.StringType()}), calc, Method("G"));
    EXPECT_EQ(plain.As<std::shared_ptr<DelegateValue>>()->type, Delegate(1, false, {&r.StringType()}));
    ReflectionUtil::Invoke(plain, {Value("hi")});
    EXPECT_EQ(calc->last, "hi");
    Value name = ReflectionUtil::CreateDelegate(Delegate(0, true, {obj}), calc, Method("Name"));
    EXPECT_EQ(name.As<std::shared_ptr<DelegateValue>>()->type, Delegate(0, true, {obj}));
    // Five parameters that need an adapter: no factory.
    auto* fiveObjects = Delegate(5, true, {obj, obj, obj, obj, obj, obj});
    EXPECT_THROW(ReflectionUtil::CreateDelegate(fiveObjects, calc, Method("Five")), std::invalid_argument);
    // Five parameters and the result, all Int32. This matches the method exactly, so no adapter is
    // needed and five ones add up to 5.
    auto* fiveInts = Delegate(5, true, std::vector<const TypeInfo*>(6, T(TypeCode::Int32)));
    Value five = ReflectionUtil::CreateDelegate(fiveInts, calc, Method("Five"));
    EXPECT_EQ(ReflectionUtil::Invoke(five, std::vector<Value>(5, Value(int32_t(1)))), Value(int32_t(5)));
    // A delegate Value converts to another delegate type through the same binding.
    Value copy = boxed;
    EXPECT_TRUE(ReflectionUtil::ConvertToType(copy, Delegate(1, true, {obj, obj})));
    EXPECT_EQ(ReflectionUtil::Invoke(copy, {Value("2")}), Value(int32_t(20)));
}

TEST_F(DelegatesTest, AMethodDescriptionBecomesADelegateBoundToTheInstanceTarget)
{
    Value described = ReflectionUtil::DescribeMethod(Method("F"));
    auto* type = Delegate(1, true, {T(TypeCode::Int32), &r.ObjectType()});
    // The description has no target of its own; the instance passed here becomes the one F is
    // called on.
    ASSERT_TRUE(ReflectionUtil::ConvertToType(described, type, calc));
    EXPECT_EQ(ReflectionUtil::Invoke(described, {Value(int32_t(4))}), Value(int32_t(40)));
    Value unbound = ReflectionUtil::DescribeMethod(Method("F"));
    EXPECT_FALSE(ReflectionUtil::ConvertToType(unbound, &r.StringType())) << "only to a delegate type";
}

TEST_F(DelegatesTest, DelegateTypesOfMethods)
{
    // With no parameters and no result there is nothing to fill in, so the definition itself is
    // the type.
    EXPECT_EQ(ReflectionUtil::MakeDelegateType(Method("Noop")), r.DelegateDefinition(0, false));
    // The flag asks for the open form, where the receiver is the first parameter: Check has one
    // argument, but the delegate takes two.
    EXPECT_EQ(ReflectionUtil::MakeDelegateType(Method("Check"), true),
              Delegate(2, true, {RegisteredType<Calc>(), T(TypeCode::Int32), T(TypeCode::Boolean)}));
    // Seven parameters have no delegate type, and the answer is null, as it is for a null method.
    EXPECT_EQ(ReflectionUtil::MakeDelegateType(Method("Seven")), nullptr);
    EXPECT_EQ(ReflectionUtil::MakeDelegateType(nullptr), nullptr);
    EXPECT_EQ(ReflectionUtil::GetTypeName(*Delegate(5, false, std::vector<const TypeInfo*>(5, T(TypeCode::Int32)))),
              "Delegates+Action`5[System.Int32,System.Int32,System.Int32,System.Int32,System.Int32]");
}

TEST_F(DelegatesTest, OverloadsByArgumentTypes)
{
    auto* calcType = RegisteredType<Calc>();
    auto pick = [&](const char* name, std::vector<const TypeInfo*> args) {
        return ReflectionUtil::GetMethodMatchingNameAndArgsOfType(calcType, name, args);
    };
    // The null target is enough because the overloads called here are static.
    auto call = [](const MethodInfo* m, std::vector<Value> args) { return m->invoke(nullptr, args); };
    EXPECT_EQ(call(pick("M", {T(TypeCode::Int32)}), {Value(int32_t(0))}), Value(int32_t(1)));
    // Int16 would widen to either parameter, and the nearer Int32 wins over Int64.
    EXPECT_EQ(pick("M", {T(TypeCode::Int16)}), pick("M", {T(TypeCode::Int32)}));
    // The exact string parameter is preferred to the one that takes any Value.
    EXPECT_EQ(call(pick("N", {&r.StringType()}), {Value("s")}), Value(int32_t(4)));
    // Each overload matches one argument exactly and widens the other, so neither is better and
    // none is returned.
    EXPECT_EQ(pick("P", {T(TypeCode::Int32), T(TypeCode::Int32)}), nullptr); // a tie
    EXPECT_EQ(pick("m", {T(TypeCode::Int32)}), nullptr);                     // case-sensitive
    // A double is not narrowed to an integer parameter.
    EXPECT_EQ(pick("M", {T(TypeCode::Double)}), nullptr);

    // Without a target a static method wins; an instance method is found through the receiver.
    ReflectionUtil::ArgTypes withReceiver = std::vector<const TypeInfo*>{calcType, T(TypeCode::Int32)};
    EXPECT_EQ(ReflectionUtil::PossiblyOpenGetMethodMatchingNameAndArgs(calcType, "F", withReceiver, false),
              Method("F"));
    // No argument types are given, so the name alone decides. The static Noop is found, but Name
    // needs a receiver and gives null.
    EXPECT_EQ(ReflectionUtil::PossiblyOpenGetMethodMatchingNameAndArgs(calcType, "Noop", std::nullopt, false),
              Method("Noop"));
    EXPECT_EQ(ReflectionUtil::PossiblyOpenGetMethodMatchingNameAndArgs(calcType, "Name", std::nullopt, false), nullptr);
}

} // namespace
} // namespace zb::test
