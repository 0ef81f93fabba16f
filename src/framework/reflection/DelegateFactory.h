#pragma once
/// Binds a registered method, with or without a target, as a delegate Value of a delegate type.
/// When the method's parameters or result do not fit the delegate as they stand, an adapter is made
/// instead: a function of the delegate's parameters whose result is a generic object; with
/// parameter conversion, each argument is cast to the method's parameter type (the default value
/// when it does not convert). Adapters exist for up to four parameters.
#include "framework/reflection/TypeInfo.h"

namespace zb::ReflectionUtil {

/// A delegate Value, or null for an absent method. Throws std::invalid_argument when the method
/// cannot be bound (a signature that does not fit, an adapter beyond four parameters, an instance
/// method without a target that needs an adapter).
Value CreateDelegate(const TypeInfo* delegateType, const std::shared_ptr<Reflected>& target, const MethodInfo* method,
                     const Value* delObj = nullptr);
/// The delegate family type of a method (with its receiver first when `open`); null beyond six
/// delegate parameters.
const TypeInfo* MakeDelegateType(const MethodInfo* method, bool open = false);
/// Calls a delegate Value with arguments.
Value Invoke(const Value& delegate, std::vector<Value> args);

} // namespace zb::ReflectionUtil
