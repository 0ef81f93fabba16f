/*
 * Supplies the sample types that the reflection tests look up, convert to and call. A reflected
 * type here gives its registered name in kTypeName, hands its fields to a Describe visitor and
 * returns its own registry record from GetTypeInfo. RegisterTestTypes enters them and has to run
 * before a test asks for them by name.
 */
#pragma once
/// Small registered types shared by the reflection tests; Register() is idempotent.
#include "framework/reflection/Registration.h"

namespace zb::test {

struct IShape {
    static constexpr const char* kTypeName = "Shapes.IShape";
};

struct ShapeBase : Reflected {
    static constexpr const char* kTypeName = "Shapes.ShapeBase";
    using Interfaces = TypeList<IShape>;
    template <class V>
    static void Describe(V& v)
    {
        v("id", &ShapeBase::id);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<ShapeBase>(); }
    int32_t id = 0;
};

// Lists only its own two fields. The id field and IShape come through Base, which the tests of
// AllFields and FindTypesImplementing count on.
struct Circle : ShapeBase {
    static constexpr const char* kTypeName = "Shapes.Circle";
    using Base = ShapeBase;
    template <class V>
    static void Describe(V& v)
    {
        v("radius", &Circle::radius);
        v("label", &Circle::label, FieldMark::WeaklyStored);
    }
    // Order matters: the tests reach Grow as methods[0] and Unit as methods[1].
    static void Methods(MethodRegistrar<Circle>& m)
    {
        m.Method("Grow", &Circle::Grow);
        m.Static("Unit", &Circle::Unit);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Circle>(); }
    float Grow(float by) { return radius += by; }
    static int32_t Unit() { return 1; }
    float radius = 1;
    std::string label;
};

// Distinct bits, so names can be combined: "Red, Blue" converts to 1 | 4 = 5.
enum class Colour : int32_t { Red = 1, Green = 2, Blue = 4 };

/// A type with a conversion operator from text.
struct Celsius : Reflected {
    static constexpr const char* kTypeName = "Units.Celsius";
    template <class V>
    static void Describe(V& v)
    {
        v("degrees", &Celsius::degrees);
    }
    static void Methods(MethodRegistrar<Celsius>& m) { m.Operator(true, &Celsius::FromDouble); }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Celsius>(); }
    static std::shared_ptr<Celsius> FromDouble(double d)
    {
        auto c = std::make_shared<Celsius>();
        c->degrees = d;
        return c;
    }
    double degrees = 0;
};

template <class T>
struct Box : Reflected {
    // Shared by every Box<T>; GenericArgs tells the closings apart, as in Box`1[System.Int32].
    static constexpr const char* kTypeName = "Box`1";
    using GenericArgs = TypeList<T>;
    template <class V>
    static void Describe(V& v)
    {
        v("item", &Box::item);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Box>(); }
    T item{};
};

/// "Outer+Node" and a top-level "Interp.Node" that the short name finds first.
struct Outer : Reflected {
    static constexpr const char* kTypeName = "Outer";
    template <class V>
    static void Describe(V&)
    {}
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Outer>(); }
};
struct OuterNode : Reflected {
    static constexpr const char* kTypeName = "Outer+Node";
    template <class V>
    static void Describe(V&)
    {}
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<OuterNode>(); }
};
struct InterpNode : Reflected {
    static constexpr const char* kTypeName = "Zorbenna.Script.Interp.Node";
    template <class V>
    static void Describe(V&)
    {}
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<InterpNode>(); }
};

inline void RegisterTestTypes()
{
    TypeRegistration::Record<InterpNode>();
    TypeRegistration::Record<Outer>();
    TypeRegistration::Record<OuterNode>();
    TypeRegistration::Record<Circle>();
    TypeRegistration::Record<Celsius>();
    // The one closing of Box entered here. The generic test expects null for Box over a string, so
    // do not add that one.
    TypeRegistration::Record<Box<int32_t>>();
    // Names and numbers are repeated by hand, so a change to Colour must be made here as well.
    TypeRegistration::Enum<Colour>("Shapes.Colour", {{"Red", 1}, {"Green", 2}, {"Blue", 4}}, true);
}

} // namespace zb::test
