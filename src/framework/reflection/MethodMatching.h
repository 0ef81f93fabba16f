#pragma once
/// Finds, among the methods of a registered type that bear a name, the one that fits a list of
/// argument types best: every argument must widen to its parameter, and the most specific method
/// wins; a tie gives nothing. The method lists are cached per (type, flags) and (type, name, flags).
/// Main thread only.
#include <optional>
#include <string_view>
#include <vector>

#include "framework/reflection/TypeInfo.h"

namespace zb::ReflectionUtil {

enum BindingFlags : uint32_t { Instance = 4, Static = 8, Public = 16, NonPublic = 32, DefaultBinding = 28 };

/// Argument types; nullopt stands for an absent argument list.
using ArgTypes = std::optional<std::vector<const TypeInfo*>>;

/// Public instance methods, own and inherited, and the public static methods declared on the type.
const std::vector<const MethodInfo*>& GetMethods(const TypeInfo* type, uint32_t bindingFlags = DefaultBinding);
/// Those of the name (case-sensitive), generic methods left out.
const std::vector<const MethodInfo*>& GetMethodsMatchingName(const TypeInfo* type, std::string_view name,
                                                             uint32_t bindingFlags = DefaultBinding);
bool DoesMethodMatchArgsOfType(const MethodInfo* method, const ArgTypes& args);
/// Positive when `a` is the more specific type.
int CompareTypeSpecificity(const TypeInfo* a, const TypeInfo* b);
int CompareMethodSpecificity(const MethodInfo* a, const MethodInfo* b);
const MethodInfo* MatchMethodsByArgs(const std::vector<const MethodInfo*>& methods, const ArgTypes& args);
const MethodInfo* GetMethodMatchingNameAndArgsOfType(const TypeInfo* type, std::string_view name, const ArgTypes& args,
                                                     uint32_t bindingFlags = DefaultBinding);
/// Without a target, static methods first; then the first argument is taken as the receiver.
const MethodInfo* PossiblyOpenGetMethodMatchingNameAndArgs(const TypeInfo* type, std::string_view name,
                                                           const ArgTypes& args, bool hasTarget,
                                                           uint32_t bindingFlags = DefaultBinding);
void ClearMethodCaches();

} // namespace zb::ReflectionUtil
