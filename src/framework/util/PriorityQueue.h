#pragma once
/// PriorityQueue<T>: a binary min-heap over a growable array; the smallest element (by T's
/// CompareTo, negative for smaller) comes out first, and any element can be removed from the middle.
/// Elements that compare equal leave in heap order, not necessarily in arrival order.
/// ThreadSafePriorityQueue<T> makes each operation atomic under one lock.
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zb {

/// Ordering of plain values; element types with their own order overload CompareTo.
template <class T>
int CompareTo(const T& a, const T& b)
    requires requires { a < b; }
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class T>
class PriorityQueue {
public:
    bool IsEmpty() const { return data.empty(); }
    int Count() const { return int(data.size()); }

    void Enqueue(T item)
    {
        data.push_back(std::move(item));
        HeapifyBackward(Count() - 1);
    }
    T Dequeue()
    {
        T top = Peek();
        if (data.size() == 1) {
            data.clear();
        } else {
            data[0] = std::move(data.back());
            data.pop_back();
            HeapifyForward(0);
        }
        return top;
    }
    const T& Peek() const
    {
        if (data.empty())
            throw std::logic_error("Priority queue is empty!");
        return data[0];
    }
    /// Removes the first element equal to `item`; false when there is none.
    bool Remove(const T& item)
    {
        int index = -1;
        for (int i = 0; i < Count(); ++i)
            if (data[size_t(i)] == item) {
                index = i;
                break;
            }
        if (index < 0)
            return false;
        data[size_t(index)] = std::move(data.back());
        data.pop_back();
        if (HeapifyBackward(index) == index)
            HeapifyForward(index);
        return true;
    }
    void Clear() { data.clear(); }
    bool IsConsistent() const
    {
        for (int i = 0; i < Count(); ++i)
            for (int child : {2 * i + 1, 2 * i + 2})
                if (child < Count() && Compare(data[size_t(i)], data[size_t(child)]) > 0)
                    return false;
        return true;
    }

private:
    void Swap(int first, int second) { std::swap(data[size_t(first)], data[size_t(second)]); }
    static int Compare(const T& a, const T& b) { return CompareTo(a, b); }
    int HeapifyBackward(int current)
    {
        if (current >= Count())
            return -1;
        while (current > 0) {
            const int parent = (current - 1) / 2;
            if (Compare(data[size_t(parent)], data[size_t(current)]) <= 0)
                break;
            Swap(parent, current);
            current = parent;
        }
        return current;
    }
    void HeapifyForward(int current)
    {
        if (current >= Count())
            return;
        for (;;) {
            int candidate = current;
            const int left = 2 * current + 1, right = 2 * current + 2;
            if (left < Count() && Compare(data[size_t(current)], data[size_t(left)]) > 0)
                candidate = left;
            if (right < Count() && Compare(data[size_t(candidate)], data[size_t(right)]) > 0)
                candidate = right;
            if (candidate == current)
                return;
            Swap(current, candidate);
            current = candidate;
        }
    }

    std::vector<T> data;
};

template <class T>
class ThreadSafePriorityQueue {
public:
    void Enqueue(T item)
    {
        std::lock_guard lock(lockObj);
        queue.Enqueue(std::move(item));
    }
    /// The smallest element, or T{} when the queue is empty.
    T Dequeue()
    {
        std::lock_guard lock(lockObj);
        return queue.IsEmpty() ? T{} : queue.Dequeue();
    }
    bool Remove(const T& item)
    {
        std::lock_guard lock(lockObj);
        return queue.Remove(item);
    }
    void Clear()
    {
        std::lock_guard lock(lockObj);
        queue.Clear();
    }

private:
    std::mutex lockObj;
    PriorityQueue<T> queue;
};

} // namespace zb
