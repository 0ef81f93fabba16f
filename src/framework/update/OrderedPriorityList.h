#pragma once
/// Lists kept sorted by a float priority, lower first, as the update manager needs them.
///
/// Order: ascending, every NaN below every number and equal to every other NaN, -0 equal to +0.
/// Ties between equal requested priorities: each Add turns the requested priority p into the value
/// stored for p (p itself the first time) and stores, for the next Add at p, the float whose bit
/// pattern is one higher. For p >= 0 equal requests therefore run in the order added, for p < 0 in
/// the reverse order; the series is never reset, not even by Clear. An entry that comes back from
/// the deferred part keeps its priority.
///
/// The deferrable list keeps entries that asked not to be called for a while in a deferred part
/// sorted by due time. A due time subtracts the lateness with which the entry last came back, so a
/// callback that always asks for D seconds keeps the cadence t0 + D, t0 + 2D, ... and catches up
/// on overdue periods one pass at a time. Main thread only.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace zb {

namespace priority {
/// -1, 0 or 1 by the list order (NaN lowest).
inline int Compare(float a, float b)
{
    const bool an = std::isnan(a), bn = std::isnan(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}
inline int Compare(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
/// Halving search: the index of the first probe that compares equal, or the place of the first
/// greater value.
template <class V>
size_t Search(const std::vector<V>& sorted, V value)
{
    size_t lo = 0, hi = sorted.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const int c = Compare(sorted[mid], value);
        if (c == 0)
            return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
/// The float one step further along the bit pattern (wraps at 0xFFFFFFFF).
inline float NextInSeries(float value)
{
    return std::bit_cast<float>(std::bit_cast<uint32_t>(value) + 1u);
}
} // namespace priority

class OrderedPriorityListBase {
public:
    virtual ~OrderedPriorityListBase() = default;
    float GetPriorityAt(int index) const { return _priorities[size_t(index)]; }
    int Count() const { return int(_priorities.size()); }

protected:
    std::vector<float> _priorities;
};

template <class T>
class OrderedPriorityList : public OrderedPriorityListBase {
public:
    /// Inserts at the entry's priority (after the insertion-order step); gives its index.
    int Add(T element, float priority)
    {
        return AddInternal(std::move(element), CombineInsertionOrderIntoPriority(priority));
    }
    int AddInternal(T element, float priority)
    {
        const size_t index = priority::Search(_priorities, priority);
        InsertInternal(int(index), std::move(element), priority);
        return int(index);
    }
    virtual void RemoveAt(int index)
    {
        _priorities.erase(_priorities.begin() + index);
        _list.erase(_list.begin() + index);
    }
    virtual void Clear()
    {
        _priorities.clear();
        _list.clear();
    }
    /// Room for `count` entries, so that adding up to that many allocates nothing.
    virtual void Reserve(size_t count)
    {
        _priorities.reserve(count);
        _list.reserve(count);
    }
    virtual void InsertInternal(int index, T element, float priority)
    {
        _priorities.insert(_priorities.begin() + index, priority);
        _list.insert(_list.begin() + index, std::move(element));
    }
    T& operator[](int index) { return _list[size_t(index)]; }
    const T& operator[](int index) const { return _list[size_t(index)]; }

protected:
    float CombineInsertionOrderIntoPriority(float requested)
    {
        uint32_t key = std::bit_cast<uint32_t>(requested);
        if (key == 0x80000000u)
            key = 0; // -0 and +0 share a series
        auto [it, inserted] = _priorityToPriorityAndOrder.try_emplace(key, requested);
        const float value = it->second;
        it->second = priority::NextInSeries(value);
        return value;
    }

    std::vector<T> _list;
    std::unordered_map<uint32_t, float> _priorityToPriorityAndOrder;
};

/// Reads the game time; the update manager gives the engine's.
using NowFunction = double (*)();

template <class T>
class DeferrableOrderedPriorityList : public OrderedPriorityList<T> {
    using Base = OrderedPriorityList<T>;

public:
    explicit DeferrableOrderedPriorityList(NowFunction now) : _now(now) {}

    /// An initial delay above 0 defers the entry (result: the active count); otherwise it is active.
    int Add(T element, float priority, float initialDelay)
    {
        const float p = Base::CombineInsertionOrderIntoPriority(priority);
        if (initialDelay > 0) {
            InsertDeferred(std::move(element), p, _now() + double(initialDelay));
            return Base::Count();
        }
        return Base::AddInternal(std::move(element), p);
    }
    /// Moves an active entry to the deferred part, or drops it for the largest float or more (or NaN).
    void Defer(int index, float delaySeconds)
    {
        const bool keep = delaySeconds < std::numeric_limits<float>::max();
        if (keep) {
            T element = std::move(Base::_list[size_t(index)]);
            const float p = Base::_priorities[size_t(index)];
            const double due = _now() + double(delaySeconds) - _overTimes[size_t(index)];
            RemoveAt(index);
            InsertDeferred(std::move(element), p, due);
        } else {
            RemoveAt(index);
        }
    }
    /// Brings due entries back into the active part, recording how late they are.
    void Update()
    {
        if (_deferred.empty())
            return;
        const double now = _now();
        const size_t m = _deferred.size();
        for (size_t moved = 0; moved < m && !_deferred.empty() && now - _deferredTimes.front() >= 0; ++moved) {
            const double late = now - _deferredTimes.front();
            PrioritizedElement entry = std::move(_deferred.front());
            RemoveDeferredAt(0);
            const int at = Base::AddInternal(std::move(entry._element), entry._priority);
            _overTimes[size_t(at)] = late;
        }
    }
    void RemoveAt(int index) override
    {
        Base::RemoveAt(index);
        _overTimes.erase(_overTimes.begin() + index);
    }
    void RemoveDeferredAt(int index)
    {
        _deferred.erase(_deferred.begin() + index);
        _deferredTimes.erase(_deferredTimes.begin() + index);
    }
    void Clear() override
    {
        Base::Clear();
        _overTimes.clear();
        _deferred.clear();
        _deferredTimes.clear();
    }
    void Reserve(size_t count) override
    {
        Base::Reserve(count);
        _overTimes.reserve(count);
        _deferred.reserve(count);
        _deferredTimes.reserve(count);
    }
    void InsertInternal(int index, T element, float priority) override
    {
        Base::InsertInternal(index, std::move(element), priority);
        _overTimes.insert(_overTimes.begin() + index, 0.0);
    }
    int DeferredCount() const { return int(_deferred.size()); }
    T& DeferredAt(int index) { return _deferred[size_t(index)]._element; }
    double DueTimeAt(int index) const { return _deferredTimes[size_t(index)]; }
    double LatenessAt(int index) const { return _overTimes[size_t(index)]; }

protected:
    struct PrioritizedElement {
        float _priority;
        T _element;
    };
    void InsertDeferred(T element, float priority, double due)
    {
        const size_t at = priority::Search(_deferredTimes, due);
        _deferredTimes.insert(_deferredTimes.begin() + std::ptrdiff_t(at), due);
        _deferred.insert(_deferred.begin() + std::ptrdiff_t(at), PrioritizedElement{priority, std::move(element)});
    }

    NowFunction _now;
    std::vector<double> _overTimes;
    std::vector<PrioritizedElement> _deferred;
    std::vector<double> _deferredTimes;
};

} // namespace zb
