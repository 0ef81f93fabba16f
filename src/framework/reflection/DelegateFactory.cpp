#include "framework/reflection/DelegateFactory.h"

#include <stdexcept>

#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/TypeRegistry.h"
#include "framework/reflection/ValueConversion.h"

namespace zb::ReflectionUtil {
namespace {

constexpr size_t kMaxAdapterParameters = 4;

Value MakeValue(DelegateValue d)
{
    return Value(std::make_shared<DelegateValue>(std::move(d)));
}

/// Calls the method itself: `target` is null for a static method; an open instance method takes
/// its receiver as the first argument.
DelegateValue Plain(const TypeInfo* type, const std::shared_ptr<Reflected>& target, const MethodInfo* method, bool open)
{
    DelegateValue d;
    d.type = type;
    d.method = method;
    d.target = target;
    d.call = [method, target, open](std::vector<Value>& args) {
        if (!open)
            return method->invoke(target.get(), args);
        if (args.empty())
            throw std::invalid_argument("an open delegate is called with its receiver first");
        auto receiver = args.front().Object();
        std::vector<Value> rest(args.begin() + 1, args.end());
        return method->invoke(receiver.get(), rest);
    };
    return d;
}

/// The registry's plain creation: the delegate's parameters must be the method's (or derived from
/// them) and the method's result must be assignable to the delegate's.
DelegateValue PlainChecked(const TypeInfo* type, const std::shared_ptr<Reflected>& target, const MethodInfo* method)
{
    bool open = !method->isStatic && !target;
    size_t offset = open ? 1 : 0;
    if (type->hasInvoke) {
        if (type->invokeParameters.size() != method->parameters.size() + offset)
            throw std::invalid_argument("method " + method->name + " does not fit the delegate's parameters");
        for (size_t i = 0; i < method->parameters.size(); ++i)
            if (!method->parameters[i]->IsAssignableFrom(type->invokeParameters[i + offset]))
                throw std::invalid_argument("method " + method->name + " does not fit the delegate's parameters");
        bool voids = method->result->kind == TypeKind::Void && type->invokeResult->kind == TypeKind::Void;
        if (!voids && !type->invokeResult->IsAssignableFrom(method->result))
            throw std::invalid_argument("method " + method->name + " does not fit the delegate's result");
    }
    return Plain(type, target, method, open);
}

/// An adapter whose parameters are the delegate's; the inner delegate is called with the
/// arguments cast to the method's parameter types when `convert`, and its result is returned as a
/// generic object (nothing for a void method).
Value ConvertToBoxingDelegate(const Value& inner, const MethodInfo* method,
                              const std::vector<const TypeInfo*>& toParams, bool convert)
{
    size_t n = method->parameters.size();
    if (n > kMaxAdapterParameters || (convert && n == 0))
        throw std::invalid_argument("no adapter for a method with " + std::to_string(n) + " parameters");
    if (!method->isStatic && !inner.As<std::shared_ptr<DelegateValue>>()->target)
        throw std::invalid_argument("an instance method without a target cannot be adapted");
    auto& r = TypeRegistry::Get();
    std::vector<const TypeInfo*> adapterArgs = convert ? toParams : method->parameters;
    adapterArgs.push_back(&r.ObjectType());
    DelegateValue d;
    d.type = MakeGenericType(r.DelegateDefinition(int(n), true), adapterArgs);
    d.method = method;
    d.target = inner.As<std::shared_ptr<DelegateValue>>()->target;
    auto innerDelegate = inner.As<std::shared_ptr<DelegateValue>>();
    bool isVoid = method->result->kind == TypeKind::Void;
    d.call = [innerDelegate, method, convert, isVoid](std::vector<Value>& args) {
        if (convert)
            for (size_t i = 0; i < args.size() && i < method->parameters.size(); ++i)
                args[i] = CastToType(args[i], method->parameters[i]);
        Value result = innerDelegate->call(args);
        return isVoid ? Value() : result;
    };
    return MakeValue(std::move(d));
}

} // namespace

const TypeInfo* MakeDelegateType(const MethodInfo* method, bool open)
{
    if (!method)
        return nullptr;
    auto& r = TypeRegistry::Get();
    bool receiver = open && !method->isStatic;
    bool hasResult = method->result && method->result->kind != TypeKind::Void;
    std::vector<const TypeInfo*> args;
    if (receiver)
        args.push_back(method->owner);
    args.insert(args.end(), method->parameters.begin(), method->parameters.end());
    int count = int(args.size());
    if (count == 0 && !hasResult)
        return r.DelegateDefinition(0, false);
    if (hasResult)
        args.push_back(method->result);
    const TypeInfo* definition = r.DelegateDefinition(count, hasResult);
    return definition ? MakeGenericType(definition, args) : nullptr;
}

Value CreateDelegate(const TypeInfo* delegateType, const std::shared_ptr<Reflected>& target, const MethodInfo* method,
                     const Value* delObj)
{
    if (delObj && delObj->Kind() == ValueKind::Delegate && delegateType &&
        delegateType->IsAssignableFrom(RuntimeType(*delObj)))
        return *delObj;
    if (!method || !delegateType)
        return Value();
    if (!delegateType->hasInvoke)
        return MakeValue(PlainChecked(delegateType, target, method));
    const auto& to = delegateType->invokeParameters;
    if (method->parameters.size() > to.size())
        throw std::invalid_argument("method " + method->name + " has more parameters than the delegate");
    bool convert = false;
    for (size_t i = 0; i < method->parameters.size(); ++i)
        if (!method->parameters[i]->IsAssignableFrom(to[i])) {
            convert = true;
            break;
        }
    bool adapt = convert || ((method->result->kind == TypeKind::Void || method->result->IsValueType()) &&
                             delegateType->invokeResult != method->result);
    if (!adapt)
        return MakeValue(PlainChecked(delegateType, target, method));
    bool open = !target && !method->isStatic;
    Value inner = delObj && delObj->Kind() == ValueKind::Delegate
                      ? *delObj
                      : MakeValue(Plain(MakeDelegateType(method, open), target, method, open));
    return ConvertToBoxingDelegate(inner, method, to, convert);
}

Value Invoke(const Value& delegate, std::vector<Value> args)
{
    if (delegate.Kind() != ValueKind::Delegate)
        throw std::invalid_argument("not a delegate");
    return delegate.As<std::shared_ptr<DelegateValue>>()->call(args);
}

} // namespace zb::ReflectionUtil
