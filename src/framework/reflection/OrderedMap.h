#pragma once
/// A map that keeps its keys in insertion order: JSON objects, saved dictionaries, queries.
/// Setting a present key replaces its value in place; nothing is ever reordered.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zb {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool Contains(const K& key) const { return _index.count(key) != 0; }
    V* Find(const K& key)
    {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    /// Adds the key at the end, or replaces the value of a present key where it stands.
    V& Set(const K& key, V value)
    {
        if (V* v = Find(key))
            return *v = std::move(value);
        _index.emplace(key, _entries.size());
        return _entries.emplace_back(key, std::move(value)).second;
    }
    /// Adds a key that is not present; false (and nothing changes) when it is.
    bool Insert(const K& key, V value)
    {
        if (Contains(key))
            return false;
        Set(key, std::move(value));
        return true;
    }
    /// Removes a key, keeping the order of the others; false when it is absent.
    bool Erase(const K& key)
    {
        auto it = _index.find(key);
        if (it == _index.end())
            return false;
        _entries.erase(_entries.begin() + std::ptrdiff_t(it->second));
        _index.clear();
        for (size_t i = 0; i < _entries.size(); ++i)
            _index.emplace(_entries[i].first, i);
        return true;
    }
    void Clear()
    {
        _entries.clear();
        _index.clear();
    }
    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        keys.reserve(_entries.size());
        for (auto& e : _entries)
            keys.push_back(e.first);
        return keys;
    }

private:
    std::vector<Entry> _entries;
    std::unordered_map<K, size_t> _index;
};

} // namespace zb
