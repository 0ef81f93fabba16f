/*
 * Supplies the reflection side of the link's values: wrapping a shared buffer as a Value,
 * recognising one again, and putting the link's types into the global type registry. Registration
 * has to run before a ByteArray is asked for its type, because that lookup dereferences the
 * registered type.
 */
#include "localnet/LinkValues.h"

#include "localnet/Broadcaster.h"
#include "localnet/DebugNetwork.h"
#include "localnet/NetworkPose.h"

namespace zb {

Value ByteArray::Make(std::shared_ptr<Bytes> bytes)
{
    return Value(std::shared_ptr<Reflected>(std::make_shared<ByteArray>(std::move(bytes))));
}

const ByteArray* ByteArray::Of(const Value& value)
{
    // The cast gives null for an object of another type and for an empty object pointer.
    return dynamic_cast<const ByteArray*>(value.Object().get());
}

const TypeInfo& ByteArray::GetTypeInfo() const
{
    return *RegisteredType<ByteArray>();
}

namespace {

/// A class that only declares nested records: known by name, with nothing of its own.
void DeclaringClass(const char* name)
{
    auto& registry = TypeRegistry::Get();
    // A name already known under this unit is left alone, so a repeated call adds no second entry.
    if (registry.Exact(std::string(name) + ", " + TypeRegistry::kOwnUnit))
        return;
    TypeInfo info;
    detail::ParseTypeName(name, TypeRegistry::kOwnUnit, info);
    info.base = &registry.ObjectType();
    registry.AddType(std::move(info), TypeRegistry::kOwnUnit);
}

} // namespace

void RegisterLinkTypes()
{
    auto& registry = TypeRegistry::Get();
    DeclaringClass("Broadcaster");
    DeclaringClass("DebugNetwork");
    // The slot is filled once and then kept.
    if (!gTypeSlot<ByteArray>)
        gTypeSlot<ByteArray> = registry.ArrayOf(&registry.Primitive(TypeCode::Byte));
    TypeRegistration::Record<Vector2Value>(TypeRegistry::kEngineUnit);
    TypeRegistration::Record<Vector3Value>(TypeRegistry::kEngineUnit);
    TypeRegistration::Record<Vector4Value>(TypeRegistry::kEngineUnit);
    TypeRegistration::Record<QuaternionValue>(TypeRegistry::kEngineUnit);
    TypeRegistration::Record<ColorValue>(TypeRegistry::kEngineUnit);
    TypeRegistration::Record<Broadcaster::BroadcastData>();
    TypeRegistration::Record<DebugNetwork::Data>();
    TypeRegistration::Record<PositionPredictionData>();
    TypeRegistration::Record<RotationPredictionData>();
    // Comes after the position and rotation records that its fields point to.
    TypeRegistration::Record<NetworkPoseData>();
}

} // namespace zb
