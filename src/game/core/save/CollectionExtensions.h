#pragma once
// Small helpers over arrays, lists and tables of named objects (scene
// objects, components, assets: anything with Name()), and the Base64 pair of
// the save file. Case-insensitive compares and lower-casing follow the
// kernel's invariant rules (InvariantText.h), never the process locale.

#include "engine/kernel/InvariantText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::CollectionExtensions {

// UTF-8 text to Base64 and back, without compression.
std::string Base64Encode(std::string_view text);
// None when the text is not Base64.
std::optional<std::string> Base64Decode(std::string_view base64);

// Texts: true when an element equals `text` ignoring case.
bool Contains(const std::vector<std::string> &texts, std::string_view text);
bool ContainsIgnoreCase(const std::vector<std::string> &texts, std::string_view text);

// A new list: the elements of `first`, then those of `second`.
template <class T> std::vector<T> AddAndReturn(const std::vector<T> &first, const std::vector<T> &second);
// Adds `element` unless the list holds it; true when added.
template <class T> bool AddIfNotPresent(std::vector<T> &list, const T &element);

// Named objects (pointers; null entries are skipped).
// True when an object's name equals `name` ignoring case.
template <class T> bool Contains(const std::vector<T *> &objects, std::string_view name);
// True when GetByName finds one.
template <class T> bool ContainsName(const std::vector<T *> &objects, std::string_view name);
// The first whose name equals `name` exactly.
template <class T> T *GetByName(const std::vector<T *> &objects, std::string_view name);
// The first whose name equals `name` ignoring case.
template <class T> T *GetWithName(const std::vector<T *> &objects, std::string_view name);
// The first whose name contains `text` (case-sensitive).
template <class T> T *GetWithNameContaining(const std::vector<T *> &objects, std::string_view text);
// The first component whose scene object is itself inactive.
template <class T> T *GetFirstInactiveOrNull(const std::vector<T *> &components);
// The entry under the lower-cased name; the table's keys are expected in lower case.
template <class V>
V GetWithCaseInsensitiveNameOrNull(const std::map<std::string, V, std::less<>> &table, std::string_view name);
template <class V> V GetWithCaseInsensitiveNameOrNull(const std::map<std::string, V> &table, std::string_view name);

// ---- templates ----

template <class T> std::vector<T> AddAndReturn(const std::vector<T> &first, const std::vector<T> &second) {
    std::vector<T> joined;
    joined.reserve(first.size() + second.size());
    joined.insert(joined.end(), first.begin(), first.end());
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

template <class T> bool AddIfNotPresent(std::vector<T> &list, const T &element) {
    if (std::find(list.begin(), list.end(), element) != list.end())
        return false;
    list.push_back(element);
    return true;
}

namespace detail {
template <class T, class Predicate> T *FirstNamed(const std::vector<T *> &objects, Predicate matches) {
    for (T *object : objects) {
        if (object != nullptr && matches(std::string_view(object->Name())))
            return object;
    }
    return nullptr;
}
} // namespace detail

template <class T> bool Contains(const std::vector<T *> &objects, std::string_view name) {
    return GetWithName(objects, name) != nullptr;
}

template <class T> bool ContainsName(const std::vector<T *> &objects, std::string_view name) {
    return GetByName(objects, name) != nullptr;
}

template <class T> T *GetByName(const std::vector<T *> &objects, std::string_view name) {
    return detail::FirstNamed(objects, [name](std::string_view own) { return own == name; });
}

template <class T> T *GetWithName(const std::vector<T *> &objects, std::string_view name) {
    return detail::FirstNamed(objects,
                              [name](std::string_view own) { return engine::EqualsIgnoreCaseInvariant(own, name); });
}

template <class T> T *GetWithNameContaining(const std::vector<T *> &objects, std::string_view text) {
    return detail::FirstNamed(objects, [text](std::string_view own) { return own.find(text) != own.npos; });
}

template <class T> T *GetFirstInactiveOrNull(const std::vector<T *> &components) {
    for (T *component : components) {
        if (component != nullptr && !component->GameObject().ActiveSelf())
            return component;
    }
    return nullptr;
}

template <class V>
V GetWithCaseInsensitiveNameOrNull(const std::map<std::string, V, std::less<>> &table, std::string_view name) {
    auto found = table.find(engine::ToLowerInvariant(name));
    return found == table.end() ? V{} : found->second;
}

template <class V> V GetWithCaseInsensitiveNameOrNull(const std::map<std::string, V> &table, std::string_view name) {
    auto found = table.find(engine::ToLowerInvariant(name));
    return found == table.end() ? V{} : found->second;
}

} // namespace game::CollectionExtensions
