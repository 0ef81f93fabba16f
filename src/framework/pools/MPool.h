#pragma once
/// MPool<T>: a growable array of objects that carry their own slot number, with the free slots
/// chained through those numbers, so that taking and returning costs no allocation and no search.
/// An available object's Idx is the slot of the next available one (-1 ends the chain); a handed-out
/// object's Idx is its own slot. Get never refuses: a full pool doubles, with a warning. An object is
/// returned at most once, to the pool that handed it out. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Log.h"

namespace zb {

class IMPoolObject {
public:
    virtual ~IMPoolObject() = default;
    virtual int Idx() const = 0;
    virtual void SetIdx(int idx) = 0;
};

class MPoolObject : public IMPoolObject {
public:
    int Idx() const override { return _memoryPoolIdx; }
    void SetIdx(int idx) override { _memoryPoolIdx = idx; }

private:
    int _memoryPoolIdx = -1;
};

/// A pooled wrapper of a plain value.
template <class V>
class MPoolObjectOf : public MPoolObject {
public:
    V _obj{};
    V& Value() { return _obj; }
};

namespace detail {
inline int CheckedCapacity(int capacity)
{
    if (capacity > 0)
        return capacity;
    Log::Error("pool", "Initialize memory pool to be less/equal 0, we will initialize at least 1 object");
    return 1;
}
inline void WarnExpanding(int capacity)
{
    Log::Warn("pool", "Expanding pool size because we don't have enough objects, current capacity - {}", capacity);
}
} // namespace detail

template <class T>
class MPool {
public:
    using Create = std::function<std::unique_ptr<T>()>;
    explicit MPool(int capacity, Create create = nullptr)
        : _create(create ? std::move(create) : [] { return std::make_unique<T>(); })
    {
        Grow(detail::CheckedCapacity(capacity), _create);
    }

    static MPool* GlobalPool() { return _inst.get(); }
    /// Makes the global pool, or grows it: by `capacity` with addMore, else up to `capacity`.
    static void CreateGlobalPool(int capacity, Create create = nullptr, bool addMore = false)
    {
        if (!_inst)
            _inst = std::make_unique<MPool>(capacity, std::move(create));
        else if (addMore)
            _inst->Grow(capacity, Default);
        else if (_inst->Capacity() < capacity)
            _inst->Grow(capacity - _inst->Capacity(), Default);
    }

    int Capacity() const { return int(_pool.size()); }
    T& operator[](int idx) { return *_pool[size_t(idx)]; }

    T& Get()
    {
        if (_firstAvailable < 0) {
            detail::WarnExpanding(Capacity());
            Grow(Capacity(), Default);
        }
        const int slot = _firstAvailable;
        T& object = *_pool[size_t(slot)];
        _firstAvailable = object.Idx();
        object.SetIdx(slot);
        return object;
    }
    void ReturnToPool(T& object)
    {
        const int slot = object.Idx();
        object.SetIdx(_firstAvailable);
        _firstAvailable = slot;
    }

    /// Steps through the pool lazily, so growth during an enumeration is seen: the available
    /// objects in the order of the free chain (the last returned first), the handed-out ones or all
    /// of them in ascending slots. Range-for gives `T*`.
    class Enumerator {
    public:
        enum class Mode { OnlyAvailable = 0, OnlyInUse = 1, All = 2 };

        Enumerator(MPool& pool, Mode mode) : _m(mode), _pool(&pool) {}

        bool MoveNext()
        {
            switch (_m) {
            case Mode::OnlyAvailable:
                _idx = _idx < 0 ? _pool->_firstAvailable : (*_pool)[_idx].Idx();
                return _idx >= 0;
            case Mode::OnlyInUse:
                while (++_idx < _pool->Capacity())
                    if ((*_pool)[_idx].Idx() == _idx)
                        return true;
                return false;
            case Mode::All:
                return ++_idx < _pool->Capacity();
            }
            return false;
        }
        T& Current() const { return (*_pool)[_idx]; }
        void Reset() { _idx = -1; }

        struct End {};
        class Iterator {
        public:
            explicit Iterator(Enumerator& e) : _e(&e), _more(e.MoveNext()) {}
            T* operator*() const { return &_e->Current(); }
            Iterator& operator++()
            {
                _more = _e->MoveNext();
                return *this;
            }
            bool operator!=(End) const { return _more; }

        private:
            Enumerator* _e;
            bool _more;
        };
        Iterator begin() { return Iterator(*this); }
        End end() const { return {}; }

    private:
        Mode _m;
        MPool* _pool;
        int _idx = -1;
    };

    Enumerator GetAvailableEnumerator() { return {*this, Enumerator::Mode::OnlyAvailable}; }
    Enumerator GetInUseEnumerator() { return {*this, Enumerator::Mode::OnlyInUse}; }
    Enumerator GetAllEnumerator() { return {*this, Enumerator::Mode::All}; }

private:
    static std::unique_ptr<T> Default() { return std::make_unique<T>(); }
    /// Adds `more` available objects in front of the chain (growth by 0 or less does nothing). The
    /// creating function serves the first objects; growth makes plain ones.
    void Grow(int more, const Create& create)
    {
        if (more <= 0)
            return;
        const int first = Capacity();
        for (int i = 0; i < more; ++i) {
            auto object = create();
            object->SetIdx(i + 1 < more ? first + i + 1 : _firstAvailable);
            _pool.push_back(std::move(object));
        }
        _firstAvailable = first;
    }

    std::vector<std::unique_ptr<T>> _pool;
    int _firstAvailable = -1;
    Create _create;
    static inline std::unique_ptr<MPool> _inst;
};

/// OPool<T>: a stack of reusable objects; the last returned is handed out first.
template <class T>
class OPool {
public:
    using Create = std::function<std::unique_ptr<T>()>;

    explicit OPool(int capacity, Create create = nullptr)
    {
        if (!create)
            create = [] { return std::make_unique<T>(); };
        for (int i = detail::CheckedCapacity(capacity); i > 0; --i)
            _available.push_back(create());
    }
    static OPool* GlobalPool() { return _inst.get(); }
    static void CreateGlobalPool(int capacity, bool addMore = false)
    {
        if (!_inst)
            _inst = std::make_unique<OPool>(capacity);
        else if (addMore)
            _inst->Expand(capacity);
        else if (_inst->Capacity() < capacity)
            _inst->Expand(capacity - _inst->Capacity());
    }

    /// Objects available now.
    int Capacity() const { return int(_available.size()); }
    /// An empty pool warns and grows by at least one object before handing one out.
    std::unique_ptr<T> Get()
    {
        if (_available.empty()) {
            detail::WarnExpanding(Capacity());
            Expand(1);
        }
        std::unique_ptr<T> object = std::move(_available.back());
        _available.pop_back();
        return object;
    }
    void ReturnToPool(std::unique_ptr<T> object)
    {
        if (object)
            _available.push_back(std::move(object));
    }
    void Expand(int more)
    {
        for (int i = 0; i < more; ++i)
            _available.push_back(std::make_unique<T>());
    }
    void DestroyPool() { _available.clear(); }

private:
    std::vector<std::unique_ptr<T>> _available;
    static inline std::unique_ptr<OPool> _inst;
};

} // namespace zb
