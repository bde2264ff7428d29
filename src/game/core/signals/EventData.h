#pragma once
// The parameters of an analytics event: text keys in the order they were
// added, each with a boxed value (none, 32-bit integer, text, enumeration
// value or list of values).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// An enumeration value as sent: its name and its number.
struct EventEnum {
    std::string Name;
    int32_t Value = 0;

    friend bool operator==(const EventEnum &, const EventEnum &) = default;
};

class EventValue {
public:
    enum class Kind { None, Int, Text, Enum, List };

    EventValue() = default;
    EventValue(int32_t value) : _value(value) {}
    EventValue(std::string value) : _value(std::move(value)) {}
    EventValue(const char *value) : _value(std::string(value ? value : "")) {}
    EventValue(std::string_view value) : _value(std::string(value)) {}
    EventValue(EventEnum value) : _value(std::move(value)) {}
    EventValue(std::vector<EventValue> items) : _value(std::move(items)) {}
    // A bool or a wider number must be converted on purpose.
    EventValue(bool) = delete;

    static EventValue Enum(std::string name, int32_t value) { return EventValue(EventEnum{std::move(name), value}); }

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }

    // The value when it has that kind, else null.
    const int32_t *AsInt() const { return std::get_if<int32_t>(&_value); }
    const std::string *AsText() const { return std::get_if<std::string>(&_value); }
    const EventEnum *AsEnum() const { return std::get_if<EventEnum>(&_value); }
    const std::vector<EventValue> *AsList() const { return std::get_if<std::vector<EventValue>>(&_value); }

    // Empty for none, decimal for an integer, the text itself, the
    // enumeration's name, a list's items as "[a,b]".
    std::string ToText() const;

    friend bool operator==(const EventValue &, const EventValue &) = default;

private:
    std::variant<std::monostate, int32_t, std::string, EventEnum, std::vector<EventValue>> _value;
};

class EventData {
public:
    using Entry = std::pair<std::string, EventValue>;

    EventData() = default;
    EventData(std::initializer_list<Entry> entries);

    // Adds the key at the end, or replaces its value where it stands.
    void Set(std::string key, EventValue value);
    // The value under the key, or null when the key is absent.
    const EventValue *Find(std::string_view key) const;

    size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

    // "key=value" pairs joined with ",", in insertion order.
    std::string ToText() const;

    friend bool operator==(const EventData &, const EventData &) = default;

private:
    std::vector<Entry> _entries;
};

} // namespace game
