#pragma once
/// RingBuffer<T>: a fixed-capacity ring that keeps the most recent values; once full, each push
/// overwrites the oldest. Iterates from the oldest to the newest. Push, Pop and reads allocate
/// nothing. Not synchronised.
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zb {

template <class T>
class RingBuffer {
public:
    explicit RingBuffer(int capacity)
    {
        if (capacity <= 0)
            throw std::invalid_argument("capacity must be > 0");
        _capacity = capacity;
        _values.resize(size_t(capacity));
    }

    int Count() const { return _count; }
    bool IsFull() const { return _count >= _capacity; }
    /// The backing array itself, in storage order.
    const std::vector<T>& Array() const { return _values; }
    /// The slot of the oldest element as stored (the capacity stands for slot 0).
    int Offset() const { return _start; }

    void Push(T item)
    {
        if (_end == _capacity)
            _end = 0;
        _values[size_t(_end++)] = std::move(item);
        if (_count == _capacity)
            ++_start;
        else
            ++_count;
        if (_start == _capacity)
            _start = 0;
    }
    T Pop()
    {
        if (_count <= 0)
            throw std::logic_error("Ring Buffer is empty");
        if (_start == _capacity)
            _start = 0;
        T value = _values[size_t(_start++)];
        --_count;
        return value;
    }
    const T& Peak() const
    {
        if (_count <= 0)
            throw std::logic_error("Ring Buffer is empty");
        return _values[size_t(_start == _capacity ? 0 : _start)];
    }
    const T& GetAt(int index) const
    {
        if (index < 0 || index >= _count)
            throw std::logic_error("Ring Buffer index out of bound");
        int slot = _start + index;
        if (slot >= _capacity)
            slot -= _capacity;
        return _values[size_t(slot)];
    }
    void Clear() { _start = _end = _count = 0; }
    /// Copies the oldest elements first, as many as fit from `index` on.
    /// Writes the elements, oldest first, from `index` on, as many as fit; a negative index throws.
    void CopyTo(std::vector<T>& array, int index) const
    {
        if (index < 0)
            throw std::out_of_range("Ring Buffer copy index is negative");
        const int n = std::min(_count, int(array.size()) - index);
        for (int i = 0; i < n; ++i)
            array[size_t(index + i)] = GetAt(i);
    }

    class Iterator {
    public:
        Iterator(const RingBuffer* rb, int i) : _rb(rb), _i(i) {}
        const T& operator*() const { return _rb->GetAt(_i); }
        Iterator& operator++()
        {
            ++_i;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return _i != o._i; }

    private:
        const RingBuffer* _rb;
        int _i;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _count}; }

private:
    std::vector<T> _values;
    int _capacity = 0;
    int _start = 0;
    int _end = 0;
    int _count = 0;
};

} // namespace zb
