#pragma once
// How the saved game holds its lists and tables: shared, nullable objects, so
// that services can keep a reference to a part and a null part stays null in
// the file.

#include "game/core/save/OrderedDictionary.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

template <class T> using SavedList = std::shared_ptr<std::vector<T>>;

template <class K, class V> using SavedTable = std::shared_ptr<OrderedDictionary<K, V>>;

// A text field that may be null.
using SavedText = std::optional<std::string>;

template <class T> SavedList<T> NewList() {
    return std::make_shared<std::vector<T>>();
}

template <class K, class V> SavedTable<K, V> NewTable() {
    return std::make_shared<OrderedDictionary<K, V>>();
}

} // namespace game
