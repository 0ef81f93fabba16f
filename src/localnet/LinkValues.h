#pragma once
/// The values that travel over the link beyond what a Value holds by itself: a byte array, kept as
/// one shared buffer that is never copied on its way, and the engine's vectors, rotations and
/// colours, boxed as small registered records so that records can have fields of them.
///
/// RegisterLinkTypes() registers all of them, and the link's own records, once at start-up.
#include <memory>

#include "engine/core/Math.h"
#include "framework/reflection/Registration.h"
#include "localnet/NetworkData.h"

namespace zb {

/// A byte array as a Value: Value(ByteArray::Make(buffer)). Its type is the registry's "Byte[]".
class ByteArray final : public Reflected {
public:
    explicit ByteArray(std::shared_ptr<Bytes> bytes = nullptr) : _bytes(std::move(bytes)) {}
    static Value Make(std::shared_ptr<Bytes> bytes);
    /// The buffer of a byte-array Value, or null when it is none.
    static const ByteArray* Of(const Value& value);

    const TypeInfo& GetTypeInfo() const override;
    const std::shared_ptr<Bytes>& GetBytes() const { return _bytes; }

private:
    std::shared_ptr<Bytes> _bytes;
};

template <class Self>
struct EngineValueBox : Reflected {
    static constexpr FieldMark kTypeMarks = FieldMark::Serializable;

    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Self>(); }
};

struct Vector2Value final : EngineValueBox<Vector2Value> {
    static constexpr const char* kTypeName = "Vector2";
    template <class Vis>
    static void Describe(Vis& v)
    {
        v("x", &Vector2Value::x);
        v("y", &Vector2Value::y);
    }
    float x = 0, y = 0;
};

struct Vector3Value final : EngineValueBox<Vector3Value> {
    static constexpr const char* kTypeName = "Vector3";
    template <class Vis>
    static void Describe(Vis& v)
    {
        v("x", &Vector3Value::x);
        v("y", &Vector3Value::y);
        v("z", &Vector3Value::z);
    }
    float x = 0, y = 0, z = 0;
};

struct Vector4Value final : EngineValueBox<Vector4Value> {
    static constexpr const char* kTypeName = "Vector4";
    template <class Vis>
    static void Describe(Vis& v)
    {
        v("x", &Vector4Value::x);
        v("y", &Vector4Value::y);
        v("z", &Vector4Value::z);
        v("w", &Vector4Value::w);
    }
    float x = 0, y = 0, z = 0, w = 0;
};

struct QuaternionValue final : EngineValueBox<QuaternionValue> {
    static constexpr const char* kTypeName = "Quaternion";
    template <class Vis>
    static void Describe(Vis& v)
    {
        v("x", &QuaternionValue::x);
        v("y", &QuaternionValue::y);
        v("z", &QuaternionValue::z);
        v("w", &QuaternionValue::w);
    }
    float x = 0, y = 0, z = 0, w = 0;
};

struct ColorValue final : EngineValueBox<ColorValue> {
    static constexpr const char* kTypeName = "Color";
    template <class Vis>
    static void Describe(Vis& v)
    {
        v("r", &ColorValue::r);
        v("g", &ColorValue::g);
        v("b", &ColorValue::b);
        v("a", &ColorValue::a);
    }
    float r = 0, g = 0, b = 0, a = 0;
};

/// Converts between an engine value and its box.
template <class V>
struct EngineBox;
template <>
struct EngineBox<Vec2> {
    using Box = Vector2Value;
    static void Put(Box& b, Vec2 v) { b.x = v.x, b.y = v.y; }
    static Vec2 Take(const Box& b) { return {b.x, b.y}; }
};
template <>
struct EngineBox<Vec3> {
    using Box = Vector3Value;
    static void Put(Box& b, Vec3 v) { b.x = v.x, b.y = v.y, b.z = v.z; }
    static Vec3 Take(const Box& b) { return {b.x, b.y, b.z}; }
};
template <>
struct EngineBox<Vec4> {
    using Box = Vector4Value;
    static void Put(Box& b, Vec4 v) { b.x = v.x, b.y = v.y, b.z = v.z, b.w = v.w; }
    static Vec4 Take(const Box& b) { return {b.x, b.y, b.z, b.w}; }
};
template <>
struct EngineBox<Quat> {
    using Box = QuaternionValue;
    static void Put(Box& b, Quat q) { b.x = q.x, b.y = q.y, b.z = q.z, b.w = q.w; }
    static Quat Take(const Box& b) { return Quat(b.w, b.x, b.y, b.z); }
};
template <>
struct EngineBox<Color> {
    using Box = ColorValue;
    static void Put(Box& b, Color c) { b.r = c.r, b.g = c.g, b.b = c.b, b.a = c.a; }
    static Color Take(const Box& b) { return {b.r, b.g, b.b, b.a}; }
};

/// Record fields of engine values read and write their boxes.
template <class V>
    requires requires { typename EngineBox<V>::Box; }
struct ValueTraits<V> {
    using Box = typename EngineBox<V>::Box;
    static const TypeInfo* Type() { return RegisteredType<Box>(); }
    static Value ToValue(const V& v)
    {
        auto box = std::make_shared<Box>();
        EngineBox<V>::Put(*box, v);
        return Value(std::shared_ptr<Reflected>(std::move(box)));
    }
    static bool FromValue(const Value& v, V& out)
    {
        auto box = std::dynamic_pointer_cast<Box>(v.Object());
        if (!box)
            return false;
        out = EngineBox<V>::Take(*box);
        return true;
    }
};

/// A boxed engine value as a Value, for sending one as a payload.
template <class V>
Value EngineValue(const V& v)
{
    return ValueTraits<V>::ToValue(v);
}

/// Registers the byte array, the engine value boxes and the link's records; idempotent.
void RegisterLinkTypes();

} // namespace zb
