/*
 * Checks looking types up by name, writing their names, closing generics, finding implementers and
 * following references between units. The fixture registers the sample types and then clears the
 * lookup caches before each test. That cleanup does not take types and units out of the registry
 * again, so what one test adds can be seen by those that run after it in the same process.
 */
#include "framework/reflection/ReflectionUtil.h"

#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "framework/reflection/ReflectionTypes.h"

namespace zb::test {
namespace {

// Not part of RegisterTestTypes, because MissesStayCachedUntilCleanup needs its first lookup to
// fail.
struct Late : Reflected {
    static constexpr const char* kTypeName = "LateArrival";
    template <class V>
    static void Describe(V&)
    {}
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Late>(); }
};

class ReflectionUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestTypes();
        // Comes after the registration: a name that was looked up too early would otherwise keep
        // its null answer.
        ReflectionUtil::StaticCleanup();
    }
    TypeRegistry& r = TypeRegistry::Get();
};

// Rows compare record addresses, so a match means the very entry in the registry. Some names fit
// more than one type and the row fixes which wins: "Node" fits both InterpNode and OuterNode, and
// the top-level one is taken.
TEST_F(ReflectionUtilTest, NamesFindTheirTypesInSearchOrder)
{
    const TypeInfo* int32 = &r.Primitive(TypeCode::Int32);
    const TypeInfo* dbl = &r.Primitive(TypeCode::Double);
    struct Case {
        const char* name;
        const TypeInfo* expected;
    } cases[] = {
        {"int", int32},                                // keyword
        {"Int", int32},                                // lower-case alias
        {"INT", int32},                                //
        {"Shapes.Int", int32},                         // alias on the last part
        {"Double", dbl},                               // partial namespace pass, case-sensitive
        {"DOUBLE", dbl},                               // ignoring case
        {"System.Int32", int32},                       // exact
        {"System.Int32, Core", int32},                 // exact with a unit
        {"", nullptr},                                 //
        {"NoSuchType", nullptr},                       //
        {"Object", &r.EngineObjectType()},             // the engine's unit stands before the core
        {"Interp.Node", RegisteredType<InterpNode>()}, // partial namespace match
        {"Node", RegisteredType<InterpNode>()},        // top-level types before nested ones
        {"Outer+Node", RegisteredType<OuterNode>()},   //
        {"circle", RegisteredType<Circle>()},          // ignoring case
        {"Shapes.Circle[]", r.ArrayOf(RegisteredType<Circle>())},
    };
    for (auto& c : cases)
        EXPECT_EQ(ReflectionUtil::GetType(c.name), c.expected) << c.name;
}

TEST_F(ReflectionUtilTest, WrittenNamesMapBackToTheirTypes)
{
    auto* box = RegisteredType<Box<int32_t>>();
    EXPECT_EQ(ReflectionUtil::GetTypeName(*RegisteredType<Circle>()), "Circle");
    EXPECT_EQ(ReflectionUtil::GetTypeName(*RegisteredType<OuterNode>()), "Outer+Node");
    EXPECT_EQ(ReflectionUtil::GetTypeName(r.Primitive(TypeCode::Int32)), "Int32");
    // Keeps its namespace, since the bare name "Object" finds the engine's type instead.
    EXPECT_EQ(ReflectionUtil::GetTypeName(r.ObjectType()), "System.Object");
    EXPECT_EQ(ReflectionUtil::GetTypeName(*box), "Box`1[System.Int32]");
    // The outer brackets hold the argument list and the inner ones a single argument, whose unit
    // details contain commas of their own.
    EXPECT_EQ(box->FullName(), "Box`1[[System.Int32, Core, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]");
    // Short and full spelling must both lead back to the same record.
    for (const TypeInfo* t : {RegisteredType<Circle>(), RegisteredType<OuterNode>(), box, &r.ObjectType()}) {
        EXPECT_EQ(ReflectionUtil::GetType(ReflectionUtil::GetTypeName(*t)), t);
        EXPECT_EQ(ReflectionUtil::GetType(t->FullName()), t);
    }
    EXPECT_EQ(ReflectionUtil::GetType("Box`1")->genericArity, 1); // the open definition
}

TEST_F(ReflectionUtilTest, MissesStayCachedUntilCleanup)
{
    EXPECT_EQ(ReflectionUtil::GetType("LateArrival"), nullptr);
    // Recording the type does not touch the cached miss, so the next lookup still gives null.
    TypeRegistration::Record<Late>();
    EXPECT_EQ(ReflectionUtil::GetType("LateArrival"), nullptr);
    ReflectionUtil::StaticCleanup();
    EXPECT_EQ(ReflectionUtil::GetType("LateArrival"), RegisteredType<Late>());
}

TEST_F(ReflectionUtilTest, ImplementersAndGenericClosing)
{
    auto& shape = TypeRegistration::Interface<IShape>();
    auto implementing = ReflectionUtil::FindTypesImplementing(shape);
    // The base and the class that has the interface only from it; never the interface itself.
    ASSERT_EQ(implementing.size(), 2u);
    EXPECT_EQ(implementing[0], RegisteredType<ShapeBase>());
    EXPECT_EQ(implementing[1], RegisteredType<Circle>());

    auto* def = ReflectionUtil::GetType("Box`1");
    auto* int32 = &r.Primitive(TypeCode::Int32);
    // No arguments give null, and so does a count other than the definition's arity of one, as in
    // the last call of this group.
    EXPECT_EQ(ReflectionUtil::MakeGenericType(def, {}), nullptr);
    // A type that is not an open generic comes back unchanged, whatever the arguments.
    EXPECT_EQ(ReflectionUtil::MakeGenericType(int32, {int32}), int32);
    EXPECT_EQ(ReflectionUtil::MakeGenericType(def, {int32}), RegisteredType<Box<int32_t>>());
    EXPECT_EQ(ReflectionUtil::MakeGenericType(def, {&r.StringType()}), nullptr); // never registered
    EXPECT_EQ(ReflectionUtil::MakeGenericType(def, {int32, int32}), nullptr);

    auto referencing = ReflectionUtil::FindAssembliesReferencing(r.LoadUnit(TypeRegistry::kCoreUnit));
    // The core itself is counted and comes first. The number covers the whole registry, so another
    // unit that refers to the core raises it.
    ASSERT_EQ(referencing.size(), 3u);
    EXPECT_EQ(referencing[0]->name, "Core");
    EXPECT_TRUE(ReflectionUtil::FindAssembliesReferencing(nullptr).empty());
}

TEST_F(ReflectionUtilTest, BuiltInTypes)
{
    bool found = false;
    // The flag is separate from the result: an empty name yields null yet counts as found.
    EXPECT_EQ(ReflectionUtil::GetBuiltInType("", false, found), nullptr);
    EXPECT_TRUE(found);
    // The second argument ignores case; without it "Int" does not match the keyword "int".
    EXPECT_EQ(ReflectionUtil::GetBuiltInType("Int", true, found), &r.Primitive(TypeCode::Int32));
    EXPECT_TRUE(found);
    EXPECT_EQ(ReflectionUtil::GetBuiltInType("Int", false, found), nullptr);
    EXPECT_FALSE(found);

    // The smaller holder looks up exactly and never searches.
    EXPECT_EQ(ReflectionUtilImpl::FindType("System.Int32"), &r.Primitive(TypeCode::Int32));
    EXPECT_EQ(ReflectionUtilImpl::FindType("Int32"), nullptr);
    EXPECT_EQ(ReflectionUtilImpl::GetBuiltInType("long", false, found), &r.Primitive(TypeCode::Int64));
    EXPECT_TRUE(found);
}

TEST_F(ReflectionUtilTest, AReferenceToAMissingUnitIsNotedAndPassedOver)
{
    LogCapture log;
    r.AddUnit("Plugin", {TypeRegistry::kCoreUnit, "Missing"});
    // The unit was added after SetUp's cleanup, so the caches are cleared once more.
    ReflectionUtil::StaticCleanup();
    auto referencing = ReflectionUtil::FindAssembliesReferencing(r.LoadUnit(TypeRegistry::kCoreUnit));
    // The three units from before plus Plugin, which was added last.
    ASSERT_EQ(referencing.size(), 4u);
    EXPECT_EQ(referencing.back()->name, "Plugin");
    EXPECT_TRUE(log.Contains("Referenced by Plugin: no unit named Missing"));
}

TEST_F(ReflectionUtilTest, FieldsAndMethodsAreRegistered)
{
    const TypeInfo* circle = RegisteredType<Circle>();
    auto fields = circle->AllFields();
    ASSERT_EQ(fields.size(), 3u); // own fields first, then the base's
    EXPECT_EQ(fields[0]->name, "radius");
    EXPECT_EQ(fields[1]->name, "label");
    EXPECT_EQ(fields[2]->name, "id");
    auto c = std::make_shared<Circle>();
    std::vector<Value> args{Value(2.0f)};
    // Grow adds 2 to the starting radius of 1 and returns 3.
    EXPECT_EQ(circle->methods[0].invoke(c.get(), args), Value(3.0f));
    std::vector<Value> none;
    // Unit is static, so it is called with a null instance.
    EXPECT_EQ(circle->methods[1].invoke(nullptr, none), Value(int32_t(1)));
    EXPECT_TRUE(fields[2]->set(*c, Value(int32_t(9))));
    EXPECT_FALSE(fields[2]->set(*c, Value(9.0))); // only the exact kind is accepted
    EXPECT_EQ(c->id, 9);
}

} // namespace
} // namespace zb::test
