#pragma once
// A keyed table that enumerates in insertion order, as the saved game's
// tables must: the file lists entries in that order and reading keeps the
// file's order. Setting an existing key keeps its place; a removed key that
// comes back goes to the end.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class K, class V> class OrderedDictionary {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Inserts or replaces; returns the stored value.
    V &Set(const K &key, V value) {
        auto found = _index.find(key);
        if (found != _index.end()) {
            _entries[found->second].second = std::move(value);
            return _entries[found->second].second;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
        return _entries.back().second;
    }

    // The value under `key`, default-constructed and appended when missing.
    V &operator[](const K &key) {
        auto found = _index.find(key);
        if (found != _index.end())
            return _entries[found->second].second;
        return Set(key, V{});
    }

    V *Find(const K &key) {
        auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }
    const V *Find(const K &key) const {
        auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }
    bool Contains(const K &key) const { return _index.find(key) != _index.end(); }

    bool Remove(const K &key) {
        auto found = _index.find(key);
        if (found == _index.end())
            return false;
        size_t position = found->second;
        _index.erase(found);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (size_t i = position; i < _entries.size(); ++i)
            _index[_entries[i].first] = i;
        return true;
    }

    void Clear() {
        _entries.clear();
        _index.clear();
    }
    void Reserve(size_t count) {
        _entries.reserve(count);
        _index.reserve(count);
    }

    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<K, size_t> _index; // key -> position in _entries
};

} // namespace game
