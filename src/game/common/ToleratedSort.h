#pragma once
/// A stable merge sort that stays sound under a comparison that is not a strict weak order (one
/// whose rules mix numbers and texts, say, and so are not transitive). std::sort may then read past
/// the range; this only ever compares two elements inside it and always ends with a permutation of
/// the input, ordered as far as the comparison allows.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zb {

template <class T, class Less>
void ToleratedSort(std::vector<T>& items, Less less)
{
    const size_t n = items.size();
    std::vector<T> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t mid = std::min(left + width, n), right = std::min(left + 2 * width, n);
            size_t a = left, b = mid, out = left;
            while (a < mid && b < right)
                buffer[out++] = less(items[b], items[a]) ? std::move(items[b++]) : std::move(items[a++]);
            while (a < mid)
                buffer[out++] = std::move(items[a++]);
            while (b < right)
                buffer[out++] = std::move(items[b++]);
        }
        items.swap(buffer);
    }
}

} // namespace zb
