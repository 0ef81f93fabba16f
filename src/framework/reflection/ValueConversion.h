#pragma once
/// Converts a Value to a requested registered type, in place, in the invariant culture: "3.7" to
/// an integer is 3 in every locale. Failed conversions return false and leave the no-value marker;
/// only an error raised by a conversion operator reaches the caller.
#include "framework/reflection/TypeInfo.h"

namespace zb::ReflectionUtil {

/// The run-time type of a value (null for a null value).
const TypeInfo* RuntimeType(const Value& value);
TypeCode GetTypeCode(const TypeInfo* type);

/// `instanceTarget` is the receiver bound when a method description becomes a delegate.
bool ConvertToType(Value& value, const TypeInfo* destinationType,
                   const std::shared_ptr<Reflected>& instanceTarget = {});
/// A method description: a Value that names a registered method, bound to nothing, which converts
/// to a delegate type.
Value DescribeMethod(const MethodInfo* method);
/// The converted value, or the destination's default (zero, false, empty) when it fails.
Value CastToType(const Value& value, const TypeInfo* destinationType);
/// The default value of a type: zero of its kind for numbers, false, the empty text, else null.
Value DefaultValue(const TypeInfo* type);

bool CanConvertToType(const TypeInfo* sourceType, const TypeInfo* destinationType, bool allowUpcast = false);
/// Whether a value of `from` may be passed where `to` is expected (widening without loss).
bool CanInvokeCastType(const TypeInfo* from, const TypeInfo* to, bool allowBoxing = false,
                       bool requireExactTypeMatch = false);
/// The first operator of the list with one parameter that accepts `from` and yields `to`.
const MethodInfo* SignatureMatchingCast(const TypeInfo* from, const TypeInfo* to,
                                        const std::vector<MethodInfo>& methods, bool allowBoxing = false);

bool IsIntegerType(const TypeInfo* type);
bool IsNumericType(const TypeInfo* type);

} // namespace zb::ReflectionUtil
