/*
 * Stores event parameters as a vector of pairs and renders them as text. Set keeps keys unique by
 * searching before it appends, so Find has at most one match.
 */
#include "game/core/signals/EventData.h"

#include <algorithm>

namespace game {

std::string EventValue::ToText() const {
    // GetKind is the variant's index, so the order of Kind must match the variant's alternatives
    // for these dereferences to hold.
    switch (GetKind()) {
    case Kind::None:
        return {};
    case Kind::Int:
        return std::to_string(*AsInt());
    case Kind::Text:
        return *AsText();
    case Kind::Enum:
        return AsEnum()->Name;
    case Kind::List: {
        std::string text = "[";
        const auto &items = *AsList();
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                text += ',';
            // Recurses for nested lists: 1 and the list a, b give "[1,[a,b]]".
            text += items[i].ToText();
        }
        text += ']';
        return text;
    }
    }
    return {};
}

EventData::EventData(std::initializer_list<Entry> entries) {
    // Going through Set means a repeated key keeps its first place and takes its last value: a=1,
    // b=2, a=3 becomes a=3, b=2.
    for (const Entry &entry : entries)
        Set(entry.first, entry.second);
}

void EventData::Set(std::string key, EventValue value) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry &e) { return e.first == key; });
    if (it != _entries.end()) {
        it->second = std::move(value);
        return;
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

const EventValue *EventData::Find(std::string_view key) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry &e) { return e.first == key; });
    return it == _entries.end() ? nullptr : &it->second;
}

std::string EventData::ToText() const {
    std::string text;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (i > 0)
            text += ',';
        text += _entries[i].first;
        text += '=';
        text += _entries[i].second.ToText();
    }
    return text;
}

} // namespace game
