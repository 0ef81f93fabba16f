#pragma once
/// Ref<T>: the handle by which everything outside the scene holds an engine object.
///
/// Contract: a Ref never keeps its object alive. It is false once the object has been destroyed
/// (the end of the frame in which Destroy was called), and `->` or `*` on it then throws DeadRefError.
/// That throw is a safety net for flows that outlive their objects; the loop, a routine or an event
/// logs it and goes on. Normal play never raises one.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace zb {

class Object;

class DeadRefError : public std::runtime_error {
public:
    explicit DeadRefError(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
bool IsAlive(const Object* object);
[[noreturn]] void ThrowDeadRef(const char* typeName);
} // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& object) : _ptr(object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _ptr(other.Weak())
    {}

    /// The object, or null when it is gone or destroyed.
    T* Get() const
    {
        T* object = _ptr.lock().get();
        if constexpr (std::is_base_of_v<Object, T>) {
            if (object && !detail::IsAlive(object))
                return nullptr;
        }
        return object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    /// Shared ownership for the engine's own bookkeeping; null when gone.
    std::shared_ptr<T> Lock() const { return Get() ? _ptr.lock() : nullptr; }
    const std::weak_ptr<T>& Weak() const { return _ptr; }
    void Reset() { _ptr.reset(); }

    /// Two Refs are equal when they name the same object, alive or not.
    template <class U>
    bool operator==(const Ref<U>& o) const
    {
        return !_ptr.owner_before(o.Weak()) && !o.Weak().owner_before(_ptr);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// A Ref to a subtype, or null when the object is not one.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(std::dynamic_pointer_cast<U>(_ptr.lock()));
    }

private:
    T* Checked() const
    {
        T* object = Get();
        if (!object)
            detail::ThrowDeadRef(typeid(T).name());
        return object;
    }

    std::weak_ptr<T> _ptr;
};

} // namespace zb
